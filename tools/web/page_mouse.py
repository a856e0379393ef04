"""The mouse on the graph in the page (run by page_test.py): a wheel notch
and a drag from synthetic events on the canvas, then Backspace and the
keypad's +, each leave the canvas as the desktop build's replay of the same
steps leaves its screen; the wheel's default (scrolling the page) is
prevented, and while the button is held the picture follows the pointer."""
import os

from selenium.webdriver.common.keys import Keys

from page_util import canvas_pixels, native_replay, open_page, play, png_rgb, press, waits, \
    wait_idle

PLOT = ["Enter", "F4", "type SIN(X)*X", "Enter", "Enter", "Enter", "F5"]
# Screen pixels of the graph area on the VGA screen (it starts at 49, 52).
WHEEL_AT = (149, 352)
DRAG_FROM, DRAG_TO = (149, 352), (209, 312)


def client_point(b, x, y):
    """The page's point (CSS pixels) over the middle of screen pixel x, y."""
    return b.execute_script(
        "var r = Module.canvas.getBoundingClientRect();"
        " return [r.left + (arguments[0] + 0.5) * r.width / Module.canvas.width,"
        "         r.top + (arguments[1] + 0.5) * r.height / Module.canvas.height];", x, y)


def dispatch(b, script, *args):
    """Runs the script that dispatches an event and waits until the program
    waits again; the script's result (whether the default stayed allowed)."""
    before = waits(b)[0]
    allowed = b.execute_script(script, *args)
    wait_idle(b, before)
    return allowed


def wheel(b, x, y, delta_y):
    cx, cy = client_point(b, x, y)
    return dispatch(b, """
      return Module.canvas.dispatchEvent(new WheelEvent('wheel', {deltaY: arguments[2],
          deltaMode: 0, clientX: arguments[0], clientY: arguments[1], bubbles: true,
          cancelable: true}));""", cx, cy, delta_y)


def mouse(b, kind, x, y, buttons):
    cx, cy = client_point(b, x, y)
    return dispatch(b, """
      return Module.canvas.dispatchEvent(new MouseEvent(arguments[2], {clientX: arguments[0],
          clientY: arguments[1], button: 0, buttons: arguments[3], bubbles: true,
          cancelable: true}));""", cx, cy, kind, buttons)


def test_mouse(b, web, native, out, r):
    open_page(b, os.path.join(web, "talx1.html"))
    play(b, PLOT)
    native_dir = os.path.join(out, "native-mouse")
    native_replay(native, PLOT + [
        "wheel %d %d 1" % WHEEL_AT, "shot wheel.png",
        "drag %d %d %d %d" % (DRAG_FROM + DRAG_TO), "shot drag.png",
        "Backspace", "shot back.png",
        "Keypad-Plus", "shot plus.png"], native_dir)

    def same_as(name):
        return canvas_pixels(b) == png_rgb(os.path.join(native_dir, name))

    allowed = wheel(b, WHEEL_AT[0], WHEEL_AT[1], -100)  # one notch away from the user
    r.check(not allowed and b.execute_script("return window.scrollY") == 0,
            "the wheel over the canvas does not scroll the page")
    r.check(same_as("wheel.png"), "a wheel notch zooms as in the desktop build")

    before = canvas_pixels(b)
    mouse(b, "mousedown", DRAG_FROM[0], DRAG_FROM[1], 1)
    half = ((DRAG_FROM[0] + DRAG_TO[0]) // 2, (DRAG_FROM[1] + DRAG_TO[1]) // 2)
    mouse(b, "mousemove", half[0], half[1], 1)
    r.check(canvas_pixels(b) != before, "while the button is held the picture follows the pointer")
    mouse(b, "mousemove", DRAG_TO[0], DRAG_TO[1], 1)
    mouse(b, "mouseup", DRAG_TO[0], DRAG_TO[1], 0)
    r.check(same_as("drag.png"), "a drag moves the window as in the desktop build")

    press(b, Keys.BACKSPACE)
    r.check(same_as("back.png"), "Backspace goes back to the window before the drag")
    press(b, Keys.ADD)
    r.check(same_as("plus.png"), "the keypad's + zooms about the centre")
