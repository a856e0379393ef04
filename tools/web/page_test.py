#!/usr/bin/python3
"""The page in headless Chromium under selenium: it types a function and
plots it through the browser's key events, and the canvas pixels read back
with getImageData match the desktop build's replay of the same steps; a
function typed in the page and an uploaded desktop file are kept in the
browser's storage over reloads. page_features.py adds the page's own
behaviours (sizes, Print-Screen, two tabs, lesson links, idleness, loading),
page_mouse.py the wheel and the drag on the graph.
With --measure, the time of the five-function plot and of a relation's scan
in the page against the desktop build.

usage: page_test.py WEB_BUILD_DIR NATIVE_BUILD_DIR OUT_DIR [--measure] [--only WORD]
(--only runs the tests whose names hold WORD.)
Prints "N passed, N failed" and exits 1 on a failure.
"""
import os
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_features  # noqa: E402
import page_mouse  # noqa: E402
from page_util import (EMPTY_DESKTOP, Results, canvas_pixels, native_replay,  # noqa: E402
                       open_page, play, png_rgb, press, start_browser, type_text, wait_idle,
                       wait_stored, waits)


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
        tests = [(str(i), t) for i, t in enumerate(measurements(web, native, out))]
    else:
        tests = [("plot-ru", lambda b: test_plot(b, web, native, out, r, "ru")),
                 ("plot-uk", lambda b: test_plot(b, web, native, out, r, "uk")),
                 ("storage", lambda b: test_storage(b, web, native, out, r))]
        tests += page_features.tests(web, native, out, r)
        tests.append(("mouse", lambda b: page_mouse.test_mouse(b, web, native, out, r)))
    if "--only" in sys.argv:
        word = sys.argv[sys.argv.index("--only") + 1]
        tests = [t for t in tests if word in t[0]]
    # Each test in a browser of its own: the pages opened as files share one
    # storage, and each test starts from none. A test may name arguments of
    # its browser's.
    for name, test, *extra in tests:
        profile = tempfile.mkdtemp(prefix="profile-", dir=out)
        b = start_browser(profile, *extra)
        try:
            test(b)
        finally:
            b.quit()
            shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (r.passed, r.failed))
    return 1 if r.failed else 0


if __name__ == "__main__":
    sys.exit(main())
