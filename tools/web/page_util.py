"""What the page's tests share: Chromium under selenium on a profile of its
own, the program's waits, keys typed through the browser's key events, the
canvas and the screen read back, the storage, and the desktop build's replay
tool for the screens the page must show."""
import base64
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_replays  # noqa: E402

EMPTY_DESKTOP = b"\x00\xff" + b"\x00" * 10  # a header and no objects


def start_browser(profile, extra=()):
    """Chromium on a new empty profile, fetching nothing by itself."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", "--window-size=1400,1100",
                 "--user-data-dir=" + profile] + list(extra)
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    for a in arguments:
        options.add_argument(a)
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(options=options, service=service)


def waits(b):
    return b.execute_script("return [window.Module && Module.talx1Waits || 0,"
                            " window.Module && Module.talx1Waiting || 0]")


def wait_idle(b, before, timeout=60):
    """Until the program waits again after `before` waits."""
    end = time.time() + timeout
    while time.time() < end:
        n, waiting = waits(b)
        if n > before and waiting:
            time.sleep(0.05)
            if waits(b) == [n, waiting]:
                return n
        time.sleep(0.02)
    raise AssertionError("the program did not wait for input again")


def press(b, *keys, modifier=None):
    """Each key, one after another, each once the program waits again."""
    for k in keys:
        before = waits(b)[0]
        chain = ActionChains(b)
        if modifier:
            chain.key_down(modifier).send_keys(k).key_up(modifier)
        else:
            chain.send_keys(k)
        chain.perform()
        wait_idle(b, before)


def type_text(b, text):
    for c in text:
        press(b, c)


def canvas_pixels(b):
    """(width, height, bytes RGB) of the canvas."""
    data = b.execute_script("""
      var c = Module.canvas, d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      var s = '';
      for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);
      return [c.width, c.height, btoa(s)];""")
    return data[0], data[1], base64.b64decode(data[2])


def png_rgb(path):
    w, h, palette, rows = compare_replays.decode_png(path)
    out = bytearray()
    for row in rows:
        for x in range(w):
            index = (row[x // 2] >> (0 if x % 2 else 4)) & 15
            out += palette[3 * index:3 * index + 3]
    return w, h, bytes(out)


def native_replay(native, steps, out_dir, edition="ru"):
    os.makedirs(out_dir, exist_ok=True)
    script = os.path.join(out_dir, "steps.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(steps) + "\n")
    tool = os.path.join(native, "tools", "talx1-replay" + ("-uk" if edition == "uk" else ""))
    start = time.perf_counter()
    subprocess.run([tool, "--dir", out_dir, script], cwd=out_dir, check=True)
    return time.perf_counter() - start


def wait_stored(b, timeout=30):
    """Until the storage has taken every write the program asked it to."""
    end = time.time() + timeout
    while time.time() < end:
        if not b.execute_script("return Module.talx1SyncBusy()"):
            return
        time.sleep(0.05)
    raise AssertionError("the storage did not finish")


def open_page(b, page):
    before = 0
    b.get("file://" + page)
    return wait_idle(b, before)


class Results:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, ok, what):
        print(("pass  " if ok else "FAIL  ") + what)
        if ok:
            self.passed += 1
        else:
            self.failed += 1


def play(b, steps):
    """Replay-script steps (keys, "type TEXT", "Alt-X") as the browser's key events."""
    for step in steps:
        if step.startswith("type "):
            type_text(b, step[5:])
        elif step.startswith("Alt-"):
            press(b, step[4:].lower(), modifier=Keys.ALT)
        else:
            press(b, getattr(Keys, step.upper()))


def decode_rgb_png(data):
    """(width, height, bytes RGB) of an 8-bit RGB or RGBA PNG (a screenshot),
    row filters undone."""
    at, idat, header = 8, b"", None
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6) or header[6]:
        raise ValueError("not an 8-bit RGB or RGBA PNG")
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    prev, out = bytearray(stride), bytearray()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + prev[i]) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + prev[i]) // 2) & 255
            elif kind == 4:
                p = a + prev[i] - c
                pa, pb, pc = abs(p - a), abs(p - prev[i]), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else prev[i] if pb <= pc
                                      else c)) & 255
        prev = line
        if channels == 3:
            out += line
        else:
            for x in range(width):
                out += line[4 * x:4 * x + 3]
    return width, height, bytes(out)


def canvas_rect(b):
    """The canvas's place in CSS pixels: [left, top, width, height]."""
    return b.execute_script("var r = Module.canvas.getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height];")


def screen_of_canvas(b):
    """(width, height, bytes RGB) of the canvas as the browser shows it, in
    device pixels: the whole viewport taken, the canvas's device pixels cut
    out of it."""
    x, y, w, h = canvas_rect(b)
    ratio = b.execute_script("return devicePixelRatio")
    shot = b.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
    sw, _, rgb = decode_rgb_png(base64.b64decode(shot["data"]))
    left, top = round(x * ratio), round(y * ratio)
    width, height = round(w * ratio), round(h * ratio)
    rows = [rgb[3 * ((top + row) * sw + left):3 * ((top + row) * sw + left + width)]
            for row in range(height)]
    return width, height, b"".join(rows)


def set_viewport(b, width, height, ratio):
    """The page's viewport in CSS pixels at a device pixel ratio (0: the
    browser's own); the layout has been redone once it returns."""
    b.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
    end = time.time() + 10
    while time.time() < end:
        if b.execute_script("return [innerWidth, innerHeight]") == [width, height]:
            break
        time.sleep(0.05)
    b.execute_script("Module.talx1Layout()")


def stored_file(b, name="TALX1.DSK"):
    """The bytes of a file as the browser's storage holds it (read from
    IndexedDB itself, not from the page's memory), or None."""
    got = b.execute_async_script("""
      var done = arguments[arguments.length - 1], key = '/talx1/' + arguments[0];
      var req = indexedDB.open('/talx1');
      req.onerror = function () { done(null); };
      req.onsuccess = function () {
        var db = req.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
        var get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(key);
        get.onsuccess = function () {
          db.close();
          var c = get.result && get.result.contents;  // an Int8Array when the program wrote it
          done(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length)) : null);
        };
        get.onerror = function () { db.close(); done(null); };
      };""", name)
    return None if got is None else bytes(got)


def page_file(b, path="/talx1/TALX1.DSK"):
    """The bytes of a file in the page's memory, or None."""
    got = b.execute_script("try { return Array.from(FS.readFile(arguments[0])); }"
                           " catch (e) { return null; }", path)
    return None if got is None else bytes(got)


def wait_for(what, condition, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        try:
            if condition():
                return True
        except Exception:  # the page is being loaded
            pass
        time.sleep(0.1)
    raise AssertionError("timed out: " + what)


def descendants(pid):
    """The processes below pid."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def cpu_seconds(pid):
    """User and system time of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""
