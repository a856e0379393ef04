#!/usr/bin/env python3
"""Runs the replay scripts of tools/web/scripts through the desktop build's
replay tool and the node build's, and compares what they wrote: screenshots
by their decoded pixels and palette (the two builds compress differently),
texts and state dumps byte for byte.

usage: compare_replays.py NATIVE_BUILD_DIR WEB_BUILD_DIR OUT_DIR

Exit code 0 when every difference is one listed in known_differences.txt,
1 otherwise (and when a run fails). Prints a line per run and a summary.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")

# (script, edition, words): every script in the Russian edition at VGA, some
# in the Ukrainian edition and in the other display modes.
def runs():
    out = []
    for name in sorted(os.listdir(SCRIPTS)):
        if name.endswith(".txt"):
            out.append((name[:-4], "ru", ""))
    for name in ("main_screen", "plot_five", "integral", "relation"):
        out.append((name, "uk", ""))
    for mode in ("EGA", "CGA", "HERC"):
        out.append(("modes", "ru", mode))
        out.append(("plot_five", "ru", mode))
    return out


def run_id(script, edition, words):
    return script + "-" + edition + ("-" + words if words else "")


def decode_png(path):
    """(width, height, palette bytes, rows of pixel bytes) of a non-interlaced
    palette or RGB PNG without row filters, as both builds write them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, palette, header = 8, b"", b"", None
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    raw = zlib.decompress(idat)
    bits = depth * (3 if colour == 2 else 1)
    row = (width * bits + 7) // 8
    rows = []
    for y in range(height):
        line = raw[y * (row + 1):(y + 1) * (row + 1)]
        if line[0] != 0:
            raise ValueError("row filter %d not supported" % line[0])
        rows.append(line[1:])
    return width, height, palette, rows


NUMBER = re.compile(r"(?<![\w.])-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?(?![\w.])")


def rounded(text):
    """The text with its reals to 17 significant digits: the state dump prints
    21, more than the 80-bit format holds (19.3)."""
    return NUMBER.sub(lambda m: "%.16e" % float(m.group(0)), text)


def close_file(a, b):
    """A state dump equal once its reals are rounded to 17 digits."""
    if not (a.endswith(".json") and os.path.exists(a) and os.path.exists(b)):
        return False
    with open(a, encoding="utf-8") as fa, open(b, encoding="utf-8") as fb:
        return rounded(fa.read()) == rounded(fb.read())


def same_file(a, b):
    if a.endswith(".png"):
        try:
            return decode_png(a) == decode_png(b)
        except (ValueError, zlib.error, TypeError):
            return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def run_tool(command, cwd):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=300).returncode


def known_differences():
    known = {}
    path = os.path.join(HERE, "known_differences.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                key, _, why = line.partition(" ")
                known[key] = why.strip()
    return known


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    native, web, out = (os.path.abspath(p) for p in sys.argv[1:])
    known = known_differences()
    node = shutil.which("node") or "node"
    identical, total, unexpected = 0, 0, []
    for script, edition, words in runs():
        rid = run_id(script, edition, words)
        total += 1
        dirs = {}
        for side in ("native", "web"):
            # Both runs in the same directory (its path shows in the state dump),
            # their outputs moved aside afterwards.
            d = os.path.join(out, "run", rid)
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
            kept = os.path.join(out, side, rid)
            suffix = "-uk" if edition == "uk" else ""
            if side == "native":
                command = [os.path.join(native, "tools", "talx1-replay" + suffix)]
            else:
                command = [node, os.path.join(web, "talx1-replay" + suffix + ".js")]
            if words:
                command += ["--words", words]
            command += ["--dir", d, os.path.join(SCRIPTS, script + ".txt")]
            code = run_tool(command, d)
            if code != 0:
                unexpected.append("%s: the %s run ended with %d" % (rid, side, code))
            shutil.rmtree(kept, ignore_errors=True)
            os.makedirs(os.path.dirname(kept), exist_ok=True)
            shutil.move(d, kept)
            dirs[side] = kept
        files = sorted(set(os.listdir(dirs["native"])) | set(os.listdir(dirs["web"])))
        outputs = [f for f in files if f.endswith((".png", ".txt", ".json"))]
        differing, close = [], []
        for f in outputs:
            a, b = os.path.join(dirs["native"], f), os.path.join(dirs["web"], f)
            if os.path.exists(a) and os.path.exists(b) and same_file(a, b):
                continue
            (close if close_file(a, b) else differing).append(f)
        if not differing:
            identical += 1
            if close:
                print("same       %s (state dumps to 17 digits: %s)" % (rid, " ".join(close)))
            else:
                print("same       %s" % rid)
            continue
        for f in differing:
            key = rid + ":" + f
            why = known.get(key) or known.get(script + ":" + f)
            if why:
                print("differs    %s (%s)" % (key, why))
            else:
                print("DIFFERS    %s" % key)
                unexpected.append(key)
    print("%d of %d runs give the same screens and texts in both builds "
          "(state dumps the same to 17 digits)" % (identical, total))
    for u in unexpected:
        print("unexpected: " + u)
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
