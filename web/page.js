// The page around the program: the canvas laid out in device pixels, the
// browser's storage mounted as the program's directory and kept by one tab at
// a time, lessons opened from links, the downloads (the desktop file, the
// Print-Screen pictures) and the upload of a desktop file. Runs before the
// program's own script part; lesson_link.js comes before it.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var kDir = '/talx1';
  var kDesktop = kDir + '/TALX1.DSK';
  var kLock = 'talx1-storage';  // held by the tab that keeps the storage
  var T = TALX1_PAGE_TEXTS;     // the page's texts, in the page's HTML
  var canvas = document.getElementById('canvas');
  var byId = function (id) { return document.getElementById(id); };
  Module['canvas'] = canvas;
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.focus();

  // The program's command line: ?words=EGA (or CGA, VGA, HERC).
  var words = new URLSearchParams(location.search).get('words') || '';
  Module['arguments'] = words.split(/\s+/).filter(function (w) { return w.length > 0; });

  // --- What this tab may do, and what the status line says -----------------
  // The storage is written only by the first tab of the page (others notice
  // it and keep their work in memory), and not while a lesson opened from a
  // link is still unsaved.
  var state = { owner: true, otherClosed: false, lesson: false, storageError: false, note: '' };
  function keeps() { return state.owner && !state.lesson && !Module['talx1Frozen']; }
  function showStatus() {
    var parts = [];
    if (state.storageError) parts.push(T.kPageNoStorage);
    if (!state.owner) parts.push(state.otherClosed ? T.kPageOtherTabClosed : T.kPageOtherTab);
    if (state.lesson) parts.push(T.kPageLessonShown);
    if (state.note) parts.push(state.note);
    byId('status').textContent = parts.join(' ');
    byId('upload').disabled = !state.owner;
  }
  function note(text) { state.note = text; showStatus(); }
  Module['talx1Owner'] = function () { return state.owner; };
  Module['talx1Keeps'] = keeps;

  // --- The picture ------------------------------------------------------------
  // The 4:3 picture of the framebuffer's width: at the largest whole factor of
  // device pixels that fits, crisp; below one, the largest 4:3 rectangle,
  // smoothed (no row or column is dropped). Placed on whole device pixels.
  var screenBox = byId('screen');
  function layout() {
    var dpr = window.devicePixelRatio || 1;
    var r = screenBox.getBoundingClientRect();
    var w = canvas.width, h = w * 3 / 4;
    var aw = Math.floor(r.width * dpr), ah = Math.floor(r.height * dpr);
    var f = Math.floor(Math.min(aw / w, ah / h));
    var dw, dh;
    if (f >= 1) { dw = w * f; dh = h * f; }
    else if (aw * 3 <= ah * 4) { dw = aw; dh = Math.floor(aw * 3 / 4); }
    else { dh = ah; dw = Math.floor(ah * 4 / 3); }
    var left = Math.round(r.left * dpr) + Math.floor((aw - dw) / 2);
    var top = Math.round(r.top * dpr) + Math.floor((ah - dh) / 2);
    canvas.style.imageRendering = f >= 1 ? 'pixelated' : 'auto';
    canvas.style.left = (left / dpr - r.left) + 'px';
    canvas.style.top = (top / dpr - r.top) + 'px';
    canvas.style.width = dw / dpr + 'px';
    canvas.style.height = dh / dpr + 'px';
  }
  Module['talx1Layout'] = layout;
  window.addEventListener('resize', layout);
  if (typeof ResizeObserver === 'function') new ResizeObserver(layout).observe(screenBox);
  // A zoom or another screen changes the device pixel ratio.
  (function watchRatio() {
    if (!window.matchMedia) return;
    var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () { query.removeEventListener('change', changed); layout(); watchRatio(); };
    query.addEventListener('change', changed);
  })();
  layout();

  // --- The storage ----------------------------------------------------------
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
      if (err) { state.storageError = true; showStatus(); }
      Module['talx1Syncs']++;
      if (pending) { pending = false; sync(done); } else if (done) { done(); }
    });
  }
  Module['talx1Sync'] = function () { if (keeps()) sync(); };
  Module['talx1SyncBusy'] = function () { return syncing || pending; };
  Module['talx1Ended'] = function () { note(T.kPageEnded); };

  // One tab keeps the storage: the first to take the lock (or, where the
  // browser has no locks, the first to answer on a channel). done(first).
  function claimStorage(done) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(kLock, { ifAvailable: true }, function (lock) {
        done(!!lock);
        if (lock) return new Promise(function () {});  // held while the page lives
        // Granted once the first tab has gone.
        navigator.locks.request(kLock, function () { otherTabClosed(); });
      });
      return;
    }
    if (typeof BroadcastChannel !== 'function') { done(true); return; }
    var channel = new BroadcastChannel(kLock), answered = false, decided = false;
    channel.onmessage = function (e) {
      if (!decided) { if (e.data === 'here') answered = true; return; }
      if (e.data === 'who' && state.owner) channel.postMessage('here');
      if (e.data === 'gone' && !state.owner) otherTabClosed();
    };
    window.addEventListener('pagehide', function () { if (state.owner) channel.postMessage('gone'); });
    channel.postMessage('who');
    setTimeout(function () { decided = true; done(!answered); }, 300);
  }
  function otherTabClosed() {
    state.otherClosed = true;
    showStatus();
  }

  // --- Lessons from links -----------------------------------------------------
  function pageUrl() { return location.href.split('#')[0]; }
  function dropFragment() { history.replaceState(null, '', pageUrl()); }
  function fragment() { return location.hash.slice(1); }
  // A lesson link opened in the open page starts the page again on it.
  window.addEventListener('hashchange', function () {
    if (Talx1LessonLink.isLesson(fragment())) location.reload();
  });
  // Before the program starts: a link's lesson is offered; when the learner
  // takes it, it is the desktop the program starts on, in memory only, until
  // the learner saves.
  function offerLesson(done) {
    if (!Talx1LessonLink.isLesson(fragment())) { done(); return; }
    Talx1LessonLink.decode(fragment()).then(function (bytes) {
      if (!bytes) {
        dropFragment();
        note(T.kPageLessonBroken);
        done();
        return;
      }
      var offer = byId('offer');
      byId('loading').hidden = true;
      offer.hidden = false;
      var answer = function (open) {
        offer.hidden = true;
        byId('loading').hidden = false;
        if (open) {
          FS.writeFile(kDesktop, bytes);
          state.lesson = true;
        } else {
          dropFragment();
        }
        showStatus();
        canvas.focus();
        done();
      };
      byId('offer-open').onclick = function () { answer(true); };
      byId('offer-ignore').onclick = function () { answer(false); };
      byId('offer-open').focus();
    });
  }
  // Called once a save command of the learner's completed: the lesson is the
  // learner's now, kept as any desktop is.
  Module['talx1LearnerSaved'] = function () {
    if (!state.lesson) return;
    state.lesson = false;
    dropFragment();
    showStatus();
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    try {
      FS.mkdir(kDir);
      FS.mount(IDBFS, {}, kDir);
    } catch (e) {
      state.storageError = true;
    }
    FS.chdir(kDir);
    addRunDependency('talx1-storage');
    claimStorage(function (first) {
      state.owner = first;
      FS.syncfs(true, function (err) {
        if (err) state.storageError = true;
        // Files stored by an earlier page without any permissions (it wrote
        // under the C library's first mask, 0777) are made readable again.
        try {
          FS.readdir(kDir).forEach(function (name) {
            var path = kDir + '/' + name, mode = FS.stat(path).mode;
            if (FS.isFile(mode) && (mode & 0o600) !== 0o600) FS.chmod(path, mode | 0o644);
          });
        } catch (e) { /* nothing stored */ }
        showStatus();
        offerLesson(function () { removeRunDependency('talx1-storage'); });
      });
    });
  });

  Module['onRuntimeInitialized'] = function () {
    byId('loading').hidden = true;
    showStatus();
  };

  // --- Downloads, the upload, the link ------------------------------------------
  function offerDownload(bytes, name) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }
  // The program's downloads (the Print-Screen pictures): the file is read
  // and removed from the page's memory. 1 when offered.
  Module['talx1OfferDownload'] = function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(path);
      FS.unlink(path);
    } catch (e) {
      return 0;
    }
    offerDownload(bytes, name);
    return 1;
  };

  byId('download').addEventListener('click', function () {
    var bytes;
    try { bytes = FS.readFile(kDesktop); } catch (e) { note(T.kPageNoDesktop); return; }
    offerDownload(bytes, 'TALX1.DSK');
    canvas.focus();
  });

  var chooser = byId('upload-file');
  byId('upload').addEventListener('click', function () { chooser.click(); });
  // The program reads its desktop at start-up: the chosen file is stored as
  // the desktop and the page starts the program again (without a lesson).
  chooser.addEventListener('change', function () {
    var file = chooser.files && chooser.files[0];
    if (!file || !state.owner) return;
    var reader = new FileReader();
    reader.onload = function () {
      Module['talx1Frozen'] = true;
      FS.writeFile(kDesktop, new Uint8Array(reader.result));
      sync(function () {
        dropFragment();
        location.reload();
      });
    };
    reader.readAsArrayBuffer(file);
  });

  // The link to the current desktop (as the program last wrote it, whenever
  // its menu bar waits), shown to be copied.
  var linkRow = byId('link-row'), link = byId('link');
  byId('share').addEventListener('click', function () {
    var bytes;
    try { bytes = FS.readFile(kDesktop); } catch (e) { note(T.kPageNoDesktop); return; }
    Talx1LessonLink.encode(bytes).then(function (text) {
      var url = pageUrl() + '#' + text;
      link.value = url;
      linkRow.hidden = false;
      link.focus();
      link.select();
      note('');
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(url).then(function () { note(T.kPageLinkCopied); },
                                                function () {});
    });
  });
  byId('link-close').addEventListener('click', function () {
    linkRow.hidden = true;
    note('');
    canvas.focus();
  });
  // Keys typed in the link's field are the field's, not the program's (whose
  // handlers listen on the document).
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      if (e.target === link) e.stopImmediatePropagation();
    }, true);
  });
})();
