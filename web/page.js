// The page around the program: the canvas scaled by whole factors at 4:3, the
// browser's storage mounted as the program's directory, the download and
// upload of the desktop file. Runs before the program's own script part.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var kDir = '/talx1';
  var kDesktop = kDir + '/TALX1.DSK';
  var canvas = document.getElementById('canvas');
  Module['canvas'] = canvas;
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.focus();

  // The program's command line: ?words=EGA (or CGA, VGA, HERC).
  var words = new URLSearchParams(location.search).get('words') || '';
  Module['arguments'] = words.split(/\s+/).filter(function (w) { return w.length > 0; });

  function setStatus(text) { document.getElementById('status').textContent = text; }
  function pageText(which) { return Module['UTF8ToString'](Module['_talx1_page_text'](which)); }

  // The 4:3 picture of the framebuffer's width at the largest whole factor
  // that fits, else the largest 4:3 rectangle.
  function layout() {
    var box = document.getElementById('screen');
    var w = canvas.width, h = w * 3 / 4;
    var aw = box.clientWidth, ah = box.clientHeight;
    var f = Math.floor(Math.min(aw / w, ah / h));
    var cw, ch;
    if (f >= 1) { cw = w * f; ch = h * f; }
    else if (aw * 3 <= ah * 4) { cw = aw; ch = Math.floor(aw * 3 / 4); }
    else { ch = ah; cw = Math.floor(ah * 4 / 3); }
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
  }
  Module['talx1Layout'] = layout;
  window.addEventListener('resize', layout);
  layout();

  // Set while an uploaded desktop is stored and the page reloads: the program
  // takes no more input, so it cannot write its own desktop over the new one.
  Module['talx1Frozen'] = false;
  Module['talx1Syncs'] = 0;
  var syncing = false, pending = false;
  function sync(done) {
    if (syncing) { pending = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) setStatus(pageText(4));
      Module['talx1Syncs']++;
      if (pending) { pending = false; sync(done); } else if (done) { done(); }
    });
  }
  Module['talx1Sync'] = function () { if (!Module['talx1Frozen']) sync(); };
  Module['talx1SyncBusy'] = function () { return syncing || pending; };
  Module['talx1Ended'] = function () { setStatus(pageText(3)); };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    try {
      FS.mkdir(kDir);
      FS.mount(IDBFS, {}, kDir);
    } catch (e) {
      Module['talx1StorageError'] = String(e);
    }
    FS.chdir(kDir);
    addRunDependency('talx1-storage');
    FS.syncfs(true, function (err) {
      if (err) Module['talx1StorageError'] = String(err);
      // Files stored by an earlier page without any permissions (it wrote
      // under the C library's first mask, 0777) are made readable again.
      try {
        FS.readdir(kDir).forEach(function (name) {
          var path = kDir + '/' + name, mode = FS.stat(path).mode;
          if (FS.isFile(mode) && (mode & 0o600) !== 0o600) FS.chmod(path, mode | 0o644);
        });
      } catch (e) { /* nothing stored */ }
      removeRunDependency('talx1-storage');
    });
  });

  Module['onRuntimeInitialized'] = function () {
    document.getElementById('download').textContent = pageText(0);
    document.getElementById('upload').textContent = pageText(1);
    if (Module['talx1StorageError']) setStatus(pageText(4));
  };

  document.getElementById('download').addEventListener('click', function () {
    var bytes;
    try { bytes = FS.readFile(kDesktop); } catch (e) { setStatus(pageText(2)); return; }
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'TALX1.DSK';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
    canvas.focus();
  });
  var chooser = document.getElementById('upload-file');
  document.getElementById('upload').addEventListener('click', function () { chooser.click(); });
  // The program reads its desktop at start-up: the chosen file is stored
  // as the desktop and the page starts the program again.
  chooser.addEventListener('change', function () {
    var file = chooser.files && chooser.files[0];
    if (!file) return;
    var reader = new FileReader();
    reader.onload = function () {
      Module['talx1Frozen'] = true;
      FS.writeFile(kDesktop, new Uint8Array(reader.result));
      sync(function () { location.reload(); });
    };
    reader.readAsArrayBuffer(file);
  });
})();
