#!/usr/bin/env python3
"""Generates src/platform/fonts_data.cpp: the 8x8 bitmap font of code page 1125
and the small stroked font.

Sources (Debian packages, see NOTICE):
  - console-setup-linux: /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz, an 8x8
    VGA console font with a Unicode table. Each code page 1125 byte is mapped to
    its Unicode value and from there to the font's glyph.
  - hershey-fonts-data: /usr/share/hershey-fonts/futural.jhf, the simplex sans
    serif strokes, for the printable ASCII codes of the stroked font.
Code 127 of the stroked font is drawn here as a small triangle; the capital
Ukrainian I (0xF6) of the bitmap font takes the glyph of the Latin capital I
(the console font draws it with a dot).

Usage: python3 tools/gen_fonts/gen_fonts.py [output.cpp]
The build does not run this script; the generated file is committed.
"""
import gzip
import os
import struct
import sys

PSF = "/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz"
JHF = "/usr/share/hershey-fonts/futural.jhf"

# Display glyphs of the control codes 0x00..0x1F (the classic PC screen font).
LOW = ("\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")


def cp1125_table():
    """Unicode code point shown for each byte of code page 1125."""
    t = [0] * 256
    for i in range(32):
        t[i] = ord(LOW[i])
    for i in range(32, 127):
        t[i] = i
    t[127] = 0x2302  # house
    for i in range(128, 256):
        t[i] = ord(bytes([i]).decode("cp866"))
    for i, ch in enumerate("ҐґЄєІіЇї"):
        t[0xF2 + i] = ord(ch)
    return t


# Glyphs the console font lacks under the code point of the table, and the
# code point of an equivalent glyph it has.
FALLBACK = {0x25BA: 0x25B6, 0x25C4: 0x25C0, 0x00A0: 0x0020}

# Glyphs the console font draws wrongly, and the code point whose glyph is
# the right shape: its capital Ukrainian I carries the dot of the small one,
# where the letter has none (it looks like the Latin capital I).
SAME_AS = {0x0406: 0x0049}


def load_psf(path):
    d = gzip.open(path).read()
    if d[:2] == b"\x36\x04":  # PSF1
        mode, height = d[2], d[3]
        count = 512 if mode & 1 else 256
        glyphs = [d[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
        umap = {}
        p = 4 + count * height
        if mode & 2:
            for i in range(count):
                while True:
                    (u,) = struct.unpack_from("<H", d, p)
                    p += 2
                    if u == 0xFFFF:
                        break
                    if u != 0xFFFE:
                        umap.setdefault(u, i)
        return height, glyphs, umap
    if d[:4] == b"\x72\xb5\x4a\x86":  # PSF2
        _, _, hsize, flags, count, bpg, height, width = struct.unpack_from("<8I", d, 0)
        assert width == 8
        glyphs = [d[hsize + i * bpg: hsize + (i + 1) * bpg] for i in range(count)]
        umap = {}
        p = hsize + count * bpg
        if flags & 1:
            for i in range(count):
                while d[p] != 0xFF:
                    b = d[p]
                    n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                    s = d[p: p + n].decode("utf-8", "replace")
                    p += n
                    if len(s) == 1:
                        umap.setdefault(ord(s), i)
                p += 1
        return height, glyphs, umap
    raise SystemExit("unknown PSF format: " + path)


def bitmap_font():
    height, glyphs, umap = load_psf(PSF)
    assert height == 8, "need an 8-line font"
    table = cp1125_table()
    out = []
    missing = []
    for code in range(256):
        u = table[code]
        if u == 0:
            out.append(bytes(8))
            continue
        idx = umap.get(SAME_AS.get(u, u))
        if idx is None and u in FALLBACK:
            idx = umap.get(FALLBACK[u])
        if idx is None:
            missing.append("%02X" % code)
            out.append(bytes(8))
            continue
        out.append(glyphs[idx])
    if missing:
        raise SystemExit("glyphs missing for codes: " + " ".join(missing))
    return out


def load_jhf(path):
    """Returns the glyphs of a Hershey font file in order: (left, right, strokes)."""
    glyphs = []
    with open(path) as f:
        text = f.read().split("\n")
    i = 0
    while i < len(text):
        line = text[i]
        i += 1
        if not line.strip():
            continue
        n = int(line[5:8])
        body = line[8:]
        # Long glyphs continue on the following lines.
        while len(body) < 2 * n and i < len(text):
            body += text[i]
            i += 1
        left = ord(body[0]) - ord("R")
        right = ord(body[1]) - ord("R")
        strokes = []
        cur = []
        for k in range(1, n):
            a, b = body[2 * k], body[2 * k + 1]
            if a == " " and b == "R":
                if cur:
                    strokes.append(cur)
                cur = []
                continue
            cur.append((ord(a) - ord("R"), ord(b) - ord("R")))
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs


# Hershey's simplex letters stand on the line y = 9; the stroked font keeps its
# coordinates relative to that baseline (y grows downwards).
BASELINE = 9
# Height of the capitals above the baseline and depth of the descenders.
ASCENT = 21
DESCENT = 7
# The operators are as wide as a capital in the Hershey set; labels such as
# "Min=-1.25" read better with them narrower.
NARROW = 0.6


def stroked_font():
    hershey = load_jhf(JHF)
    assert len(hershey) >= 95
    glyphs = []
    for code in range(32, 127):
        left, right, strokes = hershey[code - 32]
        squeeze = NARROW if chr(code) in "+-=<>" else 1.0
        width = right - left
        new_width = round(width * squeeze)
        moved = [[(round((x - left - width / 2) * squeeze + new_width / 2), y - BASELINE)
                  for (x, y) in s] for s in strokes]
        # Brackets, slashes and the like reach well above the capitals; they
        # are squeezed into the height of the capitals and descenders, so a
        # line of text takes that height. (The dots of i and j, one unit
        # higher, stay: squeezed, they would touch the stem at small sizes.)
        ys = [y for s in moved for (_, y) in s]
        if ys and (min(ys) < -ASCENT - 1 or max(ys) > DESCENT):
            lo, hi = min(ys), max(ys)
            new_lo, new_hi = max(lo, -ASCENT), min(hi, DESCENT)
            moved = [[(x, round(new_lo + (y - lo) * (new_hi - new_lo) / (hi - lo)))
                      for (x, y) in s] for s in moved]
        if chr(code) == "=":
            # The two bars further apart, so that they stay two at size 4.
            moved = [[(x, -14 if y < -9 else -5) for (x, y) in s] for s in moved]
        glyphs.append((new_width, moved))
    # 127: a small triangle (the program's increment sign).
    glyphs.append((16, [[(3, 0), (8, -14), (13, 0), (3, 0)]]))
    return glyphs


def emit(path):
    bm = bitmap_font()
    st = stroked_font()
    lines = []
    w = lines.append
    w("// Generated by tools/gen_fonts/gen_fonts.py from the fonts named in NOTICE. Do not edit.")
    w("// clang-format off")
    w('#include "platform/graphics_internal.h"')
    w("")
    w("namespace platform::fonts {")
    w("")
    w("// 8x8 glyphs of code page 1125, row 0 first, bit 7 the leftmost pixel.")
    w("const uint8_t kBitmap8x8[256][8] = {")
    table = cp1125_table()
    for code, g in enumerate(bm):
        name = "U+%04X" % table[code]
        w("    {%s},  // %02X %s" % (", ".join("0x%02X" % b for b in g), code, name))
    w("};")
    w("")
    # Strokes: each glyph is a run of points; kPenUp separates polylines.
    data = []
    index = []
    for adv, strokes in st:
        start = len(data) // 2
        first = True
        for s in strokes:
            if not first:
                data += [-128, -128]
            first = False
            for (x, y) in s:
                assert -127 <= x <= 127 and -127 <= y <= 127
                data += [x, y]
        index.append((start, len(data) // 2 - start, adv))
    w("// Stroked glyphs of codes 32..127: points (x, y) in font units, x from the")
    w("// glyph's left edge, y from the baseline (negative above it); a point")
    w("// (kPenUp, kPenUp) lifts the pen.")
    w("const int8_t kStrokePoints[] = {")
    for k in range(0, len(data), 16):
        w("    " + ", ".join("%d" % v for v in data[k:k + 16]) + ",")
    w("};")
    w("")
    w("const StrokeGlyph kStrokeGlyphs[96] = {")
    for code, (start, count, adv) in enumerate(index):
        c = code + 32
        shown = chr(c) if 32 < c < 127 and chr(c) not in "\\" else "%02X" % c
        w("    {%d, %d, %d},  // %s" % (start, count, adv, shown))
    w("};")
    w("")
    w("}  // namespace platform::fonts")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "src", "platform", "fonts_data.cpp")
    emit(os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default))
