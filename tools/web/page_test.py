#!/usr/bin/python3
"""The page in headless Chromium under selenium: it types a function and
plots it through the browser's key events, and the canvas pixels read back
with getImageData match the desktop build's replay of the same steps; a
function typed in the page and an uploaded desktop file are kept in the
browser's storage over reloads. With --measure, the time of the five-function plot and of a relation's scan in the
page against the desktop build.

usage: page_test.py WEB_BUILD_DIR NATIVE_BUILD_DIR OUT_DIR [--measure]
Prints "N passed, N failed" and exits 1 on a failure.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare_replays  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EMPTY_DESKTOP = b"\x00\xff" + b"\x00" * 10  # a header and no objects


def start_browser(profile):
    """Chromium on a new empty profile, fetching nothing by itself."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", "--window-size=1400,1100",
                 "--user-data-dir=" + profile]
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


def test_plot(b, web, native, out, r, edition):
    page = os.path.join(web, "talx1-uk.html" if edition == "uk" else "talx1.html")
    open_page(b, page)
    # Title screen, a new function typed in the formula window, its interval kept, plotted.
    press(b, Keys.ENTER, Keys.F4)
    type_text(b, "SIN(X)*X")
    press(b, Keys.ENTER, Keys.ENTER, Keys.ENTER, Keys.F5)
    b.save_screenshot(os.path.join(out, "page-%s.png" % edition))
    got = canvas_pixels(b)
    native_dir = os.path.join(out, "native-plot-" + edition)
    native_replay(native, ["Enter", "F4", "type SIN(X)*X", "Enter", "Enter", "Enter", "F5",
                           "shot plot.png"], native_dir, edition)
    want = png_rgb(os.path.join(native_dir, "plot.png"))
    r.check(got == want, "%s: the canvas after typing and plotting is the desktop build's screen"
            % edition)

    # A reload runs no shutdown: the function is in the storage since the
    # main loop went idle, and the program starts on it (no title screen), as
    # the desktop build starts again on the desktop it wrote at shutdown.
    wait_stored(b)
    b.refresh()
    wait_idle(b, 0)
    stored = bytes(b.execute_script("return Array.from(FS.readFile('/talx1/TALX1.DSK'))"))
    with open(os.path.join(native_dir, "TALX1.DSK"), "rb") as f:
        written = f.read()
    r.check(stored == written, "%s: after a reload the stored desktop holds the typed function, "
            "byte for byte as the desktop build writes it" % edition)
    native_replay(native, ["shot again.png"], native_dir, edition)
    want = png_rgb(os.path.join(native_dir, "again.png"))
    r.check(canvas_pixels(b) == want, "%s: after a reload the program starts on the kept "
            "desktop, as the desktop build does" % edition)


def test_storage(b, web, native, out, r):
    page = os.path.join(web, "talx1.html")
    open_page(b, page)
    desktop = os.path.join(out, "upload", "TALX1.DSK")
    os.makedirs(os.path.dirname(desktop), exist_ok=True)
    with open(desktop, "wb") as f:
        f.write(EMPTY_DESKTOP)
    # The upload stores the file and starts the program again; with a desktop
    # file there is no title screen.
    b.find_element("id", "upload-file").send_keys(desktop)
    end = time.time() + 30
    while time.time() < end:
        try:
            if b.execute_script("return !Module.talx1Frozen && Module.talx1Waits > 0"):
                break
        except Exception:  # the page is being reloaded
            pass
        time.sleep(0.1)
    wait_idle(b, 0)
    native_dir = os.path.join(out, "native-desktop")
    with open(os.path.join(native_dir + ".dsk"), "wb") as f:
        f.write(EMPTY_DESKTOP)
    os.makedirs(native_dir, exist_ok=True)
    shutil.copy(native_dir + ".dsk", os.path.join(native_dir, "TALX1.DSK"))
    native_replay(native, ["shot main.png"], native_dir)
    want = png_rgb(os.path.join(native_dir, "main.png"))
    r.check(canvas_pixels(b) == want, "after an upload the program starts on that desktop")
    b.refresh()
    wait_idle(b, 0)
    stored = b.execute_script("return Array.from(FS.readFile('/talx1/TALX1.DSK'))")
    r.check(bytes(stored) == EMPTY_DESKTOP, "a reload keeps the desktop file in the storage")
    r.check(canvas_pixels(b) == want, "a reload starts on the kept desktop (no title screen)")


def busy_ms(b, *keys):
    before = waits(b)[0]
    ActionChains(b).send_keys(*keys).perform()
    wait_idle(b, before)
    return b.execute_script("return Module.talx1BusyMs")


def play(b, steps):
    """Replay-script steps (keys, "type TEXT", "Alt-X") as the browser's key events."""
    for step in steps:
        if step.startswith("type "):
            type_text(b, step[5:])
        elif step.startswith("Alt-"):
            press(b, step[4:].lower(), modifier=Keys.ALT)
        else:
            press(b, getattr(Keys, step.upper()))


def measure_f5(b, web, native, out, name, setup, repeats):
    """The median time of F5 in the page after the setup (from the key to the
    next wait, the yields to the browser included) against the desktop
    build's replay tool, F5 repeated after the same setup."""
    open_page(b, os.path.join(web, "talx1.html"))
    play(b, setup)
    runs = 10
    page = sorted(busy_ms(b, Keys.F5) for _ in range(runs))[runs // 2]
    n0 = native_replay(native, setup, os.path.join(out, name + "-0"))
    n1 = native_replay(native, setup + ["F5"] * repeats, os.path.join(out, name + "-1"))
    desktop = (n1 - n0) / repeats * 1000
    print("%s: page %.1f ms, desktop %.2f ms, ratio %.1f" % (name, page, desktop, page / desktop))


def measurements(web, native, out):
    """Each a function of the browser: the five functions of plot_five
    plotted, and a relation scanned and drawn on the default window, a circle
    (few sign changes) and SIN(X*Y)-0.3 (many cells scanned pixel by pixel)."""
    five = ["Enter"]
    for f in ("SIN(X)", "COS(X)*2", "X^2/5-1", "SQRT(ABS(X))", "EXP(X/4)-2"):
        five += ["F4", "type " + f, "Enter", "Enter", "Enter"]
    tests = [lambda b: measure_f5(b, web, native, out, "five-function plot", five, 200)]
    for relation, repeats in (("X^2+Y^2-9", 200), ("SIN(X*Y)-0.3", 20)):
        setup = ["Enter", "Alt-G", "F4", "type " + relation] + ["Enter"] * 5
        tests.append(lambda b, setup=setup, repeats=repeats, relation=relation: measure_f5(
            b, web, native, out, "relation " + relation + " scanned and drawn", setup, repeats))

    def sizes(_):
        for name in ("talx1.html", "talx1-uk.html"):
            print("%s: %d bytes" % (name, os.path.getsize(os.path.join(web, name))))
    return tests + [sizes]


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    web, native, out = (os.path.abspath(p) for p in sys.argv[1:4])
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    r = Results()
    if "--measure" in sys.argv:
        tests = measurements(web, native, out)
    else:
        tests = [lambda b: test_plot(b, web, native, out, r, "ru"),
                 lambda b: test_plot(b, web, native, out, r, "uk"),
                 lambda b: test_storage(b, web, native, out, r)]
    # Each test in a browser of its own: the pages opened as files share one
    # storage, and each test starts from none.
    for test in tests:
        profile = tempfile.mkdtemp(prefix="profile-", dir=out)
        b = start_browser(profile)
        try:
            test(b)
        finally:
            b.quit()
            shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (r.passed, r.failed))
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
