"""The page's own behaviours in headless Chromium (run by page_test.py):

- sizes: below 1x the picture is smoothed, not thinned (at 0.894x it is a
  smooth downscale of the 1x picture, far from one that drops rows and
  columns); at a device pixel ratio of 1.5 it is shown 1:1 in device pixels;
- Print-Screen offers the PNG and the graph window's SVG as downloads, stores
  nothing, and the title names the files for a while;
- two tabs: the second notices the first, says so, never writes the
  storage, and the first tab's desktop is the one kept (with the Web Locks
  API and with a BroadcastChannel where the browser has no locks);
- lesson links: five objects round-trip byte for byte through a link into a
  browser with a desktop of its own, which stays stored until the learner
  saves; a link not taken, and damaged links, leave everything as it was;
- the file chooser offers no way out of the stored directory;
- idle: the page's processes take under 1 % of a core over 10 s at rest;
- loading: before its script runs the page shows the program's name, a
  loading line and labelled buttons in its edition's language.
"""
import glob
import html
import os
import re
import time

from selenium.webdriver.common.keys import Keys

from page_util import (canvas_pixels, command_line, cpu_seconds, descendants, native_replay,
                       open_page,
                       page_file, play, png_rgb, press, screen_of_canvas, set_viewport,
                       stored_file, type_text, wait_for, wait_idle, wait_stored)

FIVE = ["Enter"]
for _f in ("SIN(X)", "COS(X)*2", "X^2/5-1", "SQRT(ABS(X))", "EXP(X/4)-2"):
    FIVE += ["F4", "type " + _f, "Enter", "Enter", "Enter"]


def page_of(web, edition="ru"):
    return os.path.join(web, "talx1-uk.html" if edition == "uk" else "talx1.html")


def catalogue():
    """The shell's texts of the catalogue: {name: (Russian, Ukrainian)}."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "src", "ui", "messages_shell.def")
    with open(path, encoding="utf-8") as f:
        return {m.group(1): (m.group(2), m.group(3)) for m in re.finditer(
            r'^TALX1_MSG\((k\w+), "([^"]*)", "([^"]*)"\)$', f.read(), re.M)}


def text(name, edition="ru"):
    return catalogue()[name][1 if edition == "uk" else 0]


def status(b):
    return b.execute_script("return document.getElementById('status').textContent")


# --- Sizes -----------------------------------------------------------------------

def downscale(w, h, rgb, out_w, out_h, smooth):
    """rgb (w x h) at out_w x out_h: the mean of the area each output pixel
    covers (smooth), or the nearest source pixel (dropping rows and columns)."""
    out = bytearray(out_w * out_h * 3)
    sx, sy = w / out_w, h / out_h
    for oy in range(out_h):
        y0, y1 = oy * sy, (oy + 1) * sy
        rows = [(y, min(y + 1, y1) - max(y, y0)) for y in range(int(y0), min(h, int(y1) + 1))]
        for ox in range(out_w):
            o = 3 * (oy * out_w + ox)
            if not smooth:
                i = 3 * (int((oy + 0.5) * sy) * w + int((ox + 0.5) * sx))
                out[o:o + 3] = rgb[i:i + 3]
                continue
            x0, x1 = ox * sx, (ox + 1) * sx
            acc, area = [0.0, 0.0, 0.0], 0.0
            for y, wy in rows:
                for x in range(int(x0), min(w, int(x1) + 1)):
                    a = wy * (min(x + 1, x1) - max(x, x0))
                    if a <= 0:
                        continue
                    i = 3 * (y * w + x)
                    acc[0] += a * rgb[i]
                    acc[1] += a * rgb[i + 1]
                    acc[2] += a * rgb[i + 2]
                    area += a
            out[o:o + 3] = bytes(int(c / area + 0.5) for c in acc)
    return bytes(out)


def mean_difference(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def plotted(b, web):
    """The page on a plotted function (digits, a curve, the grid): the canvas."""
    open_page(b, page_of(web))
    press(b, Keys.ENTER, Keys.F4)
    type_text(b, "SIN(X)*X")
    press(b, Keys.ENTER, Keys.ENTER, Keys.ENTER, Keys.F5)
    return canvas_pixels(b)


def screen_box(b, width, height, ratio):
    """The viewport with a screen box of width x height CSS pixels below the bar."""
    for _ in range(2):  # the bar may wrap at another width
        bar = b.execute_script("return document.getElementById('bar').offsetHeight")
        set_viewport(b, width, bar + height, ratio)


def test_small(b, web, out, r):
    w, h, one = plotted(b, web)
    screen_box(b, 572, 429, 1)  # 0.894x
    sw, sh, shown = screen_of_canvas(b)
    b.save_screenshot(os.path.join(out, "size-0.894.png"))
    smooth = downscale(w, h, one, sw, sh, True)
    dropped = downscale(w, h, one, sw, sh, False)
    d_smooth, d_dropped = mean_difference(shown, smooth), mean_difference(shown, dropped)
    print("0.894x: %dx%d shown; mean difference %.2f from a smooth downscale, %.2f from rows and "
          "columns dropped" % (sw, sh, d_smooth, d_dropped))
    r.check((sw, sh) == (572, 429) and d_smooth < 3 and d_smooth * 3 < d_dropped,
            "at 0.894x the picture is the smooth downscale of the 1x one, not one that drops "
            "rows and columns")


def test_ratio(b, web, out, r, ratio):
    """A browser of `ratio` device pixels to the CSS pixel (a high-density
    screen, or a zoom), and a screen box with room for the picture at the
    largest whole factor of device pixels but not at the next."""
    w, h, one = plotted(b, web)
    f = int(ratio * 600 / w)
    screen_box(b, 600, 450, 0)  # 0: the browser's own ratio stays
    sw, sh, shown = screen_of_canvas(b)
    b.save_screenshot(os.path.join(out, "size-ratio-%s.png" % ratio))
    want = b"".join(b"".join(one[3 * (y * w + x // f):3 * (y * w + x // f) + 3]
                             for x in range(f * w)) * f for y in range(h))
    r.check((sw, sh) == (f * w, f * h) and shown == want,
            "at a device pixel ratio of %s each pixel is %d x %d device pixels, crisp"
            % (ratio, f, f))


# --- Print-Screen ------------------------------------------------------------------

def print_screen(b):
    before = b.execute_script("return Module.talx1Waits")
    for kind in ("rawKeyDown", "keyUp"):
        b.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": kind, "key": "PrintScreen", "code": "PrintScreen",
            "windowsVirtualKeyCode": 44, "nativeVirtualKeyCode": 44})
    wait_idle(b, before)


def test_print_screen(b, web, out, r):
    downloads = os.path.join(out, "downloads")
    os.makedirs(downloads, exist_ok=True)
    b.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow",
                                                      "downloadPath": downloads})
    open_page(b, page_of(web))
    press(b, Keys.ENTER)
    want = canvas_pixels(b)
    print_screen(b)
    wait_for("the downloads", lambda: len([f for f in os.listdir(downloads)
                                           if f.endswith((".png", ".svg"))]) == 2
             and not glob.glob(os.path.join(downloads, "*.crdownload")))
    names = sorted(os.listdir(downloads))
    png = [n for n in names if n.endswith(".png")]
    r.check(len(png) == 1 and re.fullmatch(r"TALX1-\d{8}-\d{6}.*\.png", png[0])
            and png_rgb(os.path.join(downloads, png[0])) == want,
            "Print-Screen offers the screen as a PNG download: %s" % names)
    svg = png[0][:-4] + ".svg" if png else ""
    picture = b""
    if svg in names:
        with open(os.path.join(downloads, svg), "rb") as f:
            picture = f.read()
    r.check(len(names) == 2 and picture.startswith(b"<?xml") and b"<svg " in picture
            and picture.rstrip().endswith(b"</svg>"),
            "... and the graph window as an SVG download of the same name: %s" % names)
    title = b.title
    r.check(png and title == text("kPrintOfferedAsDownload") + png[0] + ", " + svg,
            "the window title says the pictures are offered and names them: %s" % title)
    stored = b.execute_script("return FS.readdir('/talx1').concat(FS.readdir('/tmp'))")
    r.check(not [n for n in stored if n.lower().endswith((".prn", ".png", ".svg"))],
            "no printer file and no picture stay in the page's files: %s" % stored)
    wait_stored(b)
    r.check(all(stored_file(b, n) is None for n in names), "nothing of the dump goes to the storage")
    wait_for("the title back", lambda: b.title == "TALX1", timeout=15)
    r.check(True, "the title goes back to TALX1 by itself")


# --- Two tabs ----------------------------------------------------------------------

def without_locks(b):
    """This tab's pages from now on see a browser without the Web Locks API."""
    b.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "delete Navigator.prototype.locks;"})


def test_two_tabs(b, web, out, r, locks):
    how = "with the Web Locks API" if locks else "with a BroadcastChannel"
    if not locks:
        without_locks(b)
    first = b.current_window_handle
    open_page(b, page_of(web))
    play(b, ["Enter", "F4", "type SIN(X)", "Enter", "Enter", "Enter"])
    wait_stored(b)
    owner = b.execute_script("return Module.talx1Owner()")

    b.switch_to.new_window("tab")
    second = b.current_window_handle
    if not locks:
        without_locks(b)
    open_page(b, page_of(web))
    r.check(owner and not b.execute_script("return Module.talx1Owner()")
            and text("kPageOtherTab") in status(b)
            and (locks or b.execute_script("return !navigator.locks")),
            "%s: a second tab notices the first and says so" % how)
    play(b, ["F4", "type COS(X)", "Enter", "Enter", "Enter"])
    theirs = page_file(b)

    b.switch_to.window(first)
    play(b, ["F4", "type X^2", "Enter", "Enter", "Enter"])
    wait_stored(b)
    mine = page_file(b)
    b.switch_to.window(second)
    play(b, ["F4", "type X^3", "Enter", "Enter", "Enter"])
    time.sleep(0.5)
    r.check(theirs != mine and page_file(b) not in (None, mine) and stored_file(b) == mine
            and b.execute_script("return Module.talx1Syncs") == 0,
            "%s: the second tab never writes the storage; the first tab's desktop is kept" % how)

    b.switch_to.window(first)
    b.close()
    b.switch_to.window(second)
    try:
        wait_for("the other tab's end", lambda: text("kPageOtherTabClosed") in status(b), 10)
        closed = True
    except AssertionError:
        closed = False
    r.check(closed and stored_file(b) == mine,
            "%s: once the first tab is closed the second says so, and still writes nothing" % how)
    b.switch_to.new_window("tab")
    if not locks:
        without_locks(b)
    open_page(b, page_of(web))
    r.check(page_file(b) == mine, "%s: a tab opened then starts on the first tab's desktop" % how)


# --- Lesson links ------------------------------------------------------------------

def make_link(b):
    b.find_element("id", "share").click()
    wait_for("the link", lambda: b.execute_script(
        "return document.getElementById('link').value.indexOf('#lesson=') > 0"))
    return b.execute_script("return document.getElementById('link').value")


def open_link(b, url):
    b.get("about:blank")
    b.get(url)


def offered(b):
    return b.execute_script("return !document.getElementById('offer').hidden")


def answer(b, take):
    wait_for("the offer", lambda: offered(b))
    b.find_element("id", "offer-open" if take else "offer-ignore").click()
    wait_idle(b, 0)


def test_link(b, web, native, out, r):
    # The teacher's five objects, and their link.
    open_page(b, page_of(web))
    play(b, FIVE)
    lesson = page_file(b)
    link = make_link(b)
    print("a link of five objects: %d characters for %d bytes" % (len(link), len(lesson)))
    r.check(link.startswith("file://" + page_of(web) + "#lesson=1."),
            "the page makes a link holding the desktop in its fragment")

    # The learner's browser, with a desktop of its own (the pages opened as
    # files share one storage: it is emptied from a page of no program).
    blank = os.path.join(out, "blank.html")
    with open(blank, "w") as f:
        f.write("<!doctype html><title>blank</title>")
    b.get("file://" + blank)
    b.execute_async_script("var done = arguments[0], req = indexedDB.deleteDatabase('/talx1');"
                           " req.onsuccess = req.onerror = req.onblocked = function () { done(); };")
    open_page(b, page_of(web, "uk"))
    play(b, ["Enter", "F4", "type X+1", "Enter", "Enter", "Enter"])
    wait_stored(b)
    own = page_file(b)
    open_link(b, link.replace("talx1.html", "talx1-uk.html"))
    wait_for("the offer", lambda: offered(b))
    r.check(text("kPageLessonOffer", "uk") in b.find_element("id", "offer").text,
            "opening the link (a local file) offers the lesson, in the page's language")
    answer(b, True)
    play(b, ["F4", "type X", "Escape"])  # a little work, nothing changed
    time.sleep(0.5)
    r.check(page_file(b) == lesson and stored_file(b) == own and text("kPageLessonShown", "uk")
            in status(b),
            "the lesson's five objects arrive byte for byte; the stored desktop is untouched")
    native_dir = os.path.join(out, "native-lesson")
    os.makedirs(native_dir, exist_ok=True)
    with open(os.path.join(native_dir, "TALX1.DSK"), "wb") as f:
        f.write(lesson)
    native_replay(native, ["shot lesson.png"], native_dir, "uk")
    r.check(canvas_pixels(b) == png_rgb(os.path.join(native_dir, "lesson.png")),
            "the page starts on the lesson as the desktop build starts on that desktop")
    # Worked on (an object deleted: the page's desktop file is written) but not
    # saved: the storage still holds the learner's own desktop.
    play(b, ["F8"])
    time.sleep(0.5)
    r.check(page_file(b) not in (None, lesson) and stored_file(b) == own,
            "a lesson worked on but not saved leaves the stored desktop untouched")

    b.refresh()
    answer(b, False)
    r.check(page_file(b) == own and stored_file(b) == own and "#" not in b.current_url,
            "a lesson not taken leaves the page on its own desktop")

    # Taken, then saved under a name: the lesson is the learner's from then on.
    open_link(b, link)
    answer(b, True)
    play(b, ["F2", "Enter", "type LESSON.DSK", "Enter"])
    wait_stored(b)
    r.check(stored_file(b, "LESSON.DSK") == lesson and stored_file(b) == lesson
            and "#" not in b.current_url and text("kPageLessonShown") not in status(b),
            "once the learner saves, the lesson is stored as any desktop is")

    fragment = link.split("#", 1)[1]
    for damaged, what in ((fragment[:len(fragment) // 2], "cut short"),
                          (fragment[:40] + ("A" if fragment[40] != "A" else "B") + fragment[41:],
                           "a character changed"),
                          (fragment[:30] + "*" + fragment[31:], "a character outside the link's"),
                          ("lesson=1." + "A" * 2000000, "too long")):
        open_link(b, link.split("#")[0] + "#" + damaged)
        wait_idle(b, 0)
        r.check(not offered(b) and text("kPageLessonBroken") in status(b)
                and page_file(b) == lesson and stored_file(b) == lesson,
                "a damaged link (%s) is refused and says so; nothing changes" % what)


# --- The file chooser ------------------------------------------------------------

def test_chooser(b, web, out, r):
    open_page(b, page_of(web))
    play(b, ["Enter", "F4", "type X", "Enter", "Enter", "Enter"])
    wait_stored(b)
    # A name typed into the chooser cannot lead out of the stored directory: a
    # save under such a name is refused ("Файловая ошибка!") and writes nothing.
    for name in ("../out.dsk", "/out.dsk", "/tmp/out.dsk"):
        play(b, ["F2", "Enter", "type " + name, "Enter", "Enter"])
    outside = b.execute_script(
        "return ['/out.dsk', '/tmp/out.dsk'].filter(function (p) {"
        " return FS.analyzePath(p).exists; })")
    r.check(outside == [] and page_file(b, "/talx1/out.dsk") is None,
            "a name typed to lead out of the stored directory saves nothing anywhere")
    # The chooser lists the title entry and talx1.dsk, and no parent entry:
    # the second entry loads the desktop and leaves the directory as it is.
    play(b, ["F3", "Right", "Enter"])
    r.check(b.execute_script("return UTF8ToString(Module._talx1_current_dir())") == "/talx1",
            "the file chooser has no way out of the stored directory")


# --- Idle ------------------------------------------------------------------------

def test_idle(b, web, out, r):
    open_page(b, page_of(web))
    press(b, Keys.ENTER)
    time.sleep(1)
    browser = [p for p in descendants(b.service.process.pid)]
    renderers = [p for p in browser if "--type=renderer" in command_line(p)]
    before = {p: cpu_seconds(p) for p in browser}
    time.sleep(10)
    used = {p: cpu_seconds(p) - t for p, t in before.items()}
    page = sum(used[p] for p in renderers) / 10 * 100
    print("idle for 10 s: the page's renderer %.2f %% of a core, all of the browser's "
          "processes %.2f %%" % (page, sum(used.values()) / 10 * 100))
    r.check(renderers and page < 1, "at rest the page takes under 1 %% of a core (%.2f %%)" % page)


# --- Loading --------------------------------------------------------------------

def test_loading(web, r):
    for edition in ("ru", "uk"):
        with open(page_of(web, edition), encoding="utf-8") as f:
            page = f.read()
        at = page.find('<script type="text/plain"')  # the program's script
        shown = page[:at] if at >= 0 else ""
        markup = html.unescape(re.sub(r"<script>.*?</script>", "", shown, flags=re.S))
        want = [text(n, edition) for n in ("kPageLoading", "kPageDownload", "kPageUpload",
                                           "kPageShareLink")]
        r.check('<html lang="%s">' % edition in shown and "<h1>TALX1</h1>" in shown
                and all(t in markup for t in want),
                "%s: before its script runs the page shows the name, the loading line and "
                "its buttons' labels" % edition)


def test_loaded(b, web, out, r):
    b.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
    b.get("file://" + page_of(web))
    time.sleep(0.5)
    b.save_screenshot(os.path.join(out, "loading.png"))
    b.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})
    open_page(b, page_of(web))
    r.check(b.execute_script("return document.getElementById('loading').hidden"),
            "the loading line goes once the program runs")


def tests(web, native, out, r):
    test_loading(web, r)
    return [
        ("size-small", lambda b: test_small(b, web, out, r)),
        ("size-ratio-1.5", lambda b: test_ratio(b, web, out, r, 1.5),
         ["--force-device-scale-factor=1.5"]),
        ("size-ratio-2.5", lambda b: test_ratio(b, web, out, r, 2.5),
         ["--force-device-scale-factor=2.5"]),
        ("print-screen", lambda b: test_print_screen(b, web, out, r)),
        ("tabs-locks", lambda b: test_two_tabs(b, web, out, r, True)),
        ("tabs-channel", lambda b: test_two_tabs(b, web, out, r, False)),
        ("link", lambda b: test_link(b, web, native, out, r)),
        ("chooser", lambda b: test_chooser(b, web, out, r)),
        ("idle", lambda b: test_idle(b, web, out, r)),
        ("loaded", lambda b: test_loaded(b, web, out, r)),
    ]
