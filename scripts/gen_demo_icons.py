#!/usr/bin/env python3
"""Draw the demo dialog's icons and write them as Windows ICO files.

Produces DE.ico, EN.ico and FR.ico (the language flags shown next to the
language selector) and MAINICON.ico (the application icon: the three flags
stacked on top of each other).

Usage: gen_demo_icons.py [OUTPUT_DIR]
OUTPUT_DIR defaults to demo/resources/icons below the repository root.

Only the standard library is used so the icons can be regenerated on any
machine with a Python 3 interpreter. The output is byte-for-byte
reproducible: no timestamps, no dictionaries with unstable order, no
floating point in the pixel maths.
"""

import os
import struct
import sys

# Colours as (R, G, B).
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
OUTLINE = (0x30, 0x30, 0x30)
DE_RED = (0xDD, 0x00, 0x00)
DE_GOLD = (0xFF, 0xCE, 0x00)
FR_BLUE = (0x00, 0x55, 0xA4)
FR_RED = (0xEF, 0x41, 0x35)
EN_BLUE = (0x3C, 0x3B, 0x6E)
EN_RED = (0xB2, 0x22, 0x34)

# A pixel is either None (fully transparent) or an (R, G, B) tuple.


def split_evenly(total, parts):
    """Split `total` into `parts` integer sizes that differ by at most one.

    Spare units go to the middle band (one spare) or to the outer bands (two
    spares), which keeps three-band flags symmetric.
    """
    base, rest = divmod(total, parts)
    sizes = [base] * parts
    if rest == 1:
        sizes[parts // 2] += 1
    elif rest:
        for i in range(rest):
            # Alternate between the outermost free bands, left then right.
            idx = i // 2 if i % 2 == 0 else parts - 1 - i // 2
            sizes[idx] += 1
    return sizes


def band_index(pos, sizes):
    for i, size in enumerate(sizes):
        if pos < size:
            return i
        pos -= size
    raise ValueError("position outside of the bands")


def flag_de(width, height):
    colours = (BLACK, DE_RED, DE_GOLD)
    sizes = split_evenly(height, 3)
    return [[colours[band_index(y, sizes)]] * width for y in range(height)]


def flag_fr(width, height):
    colours = (FR_BLUE, WHITE, FR_RED)
    sizes = split_evenly(width, 3)
    row = [colours[band_index(x, sizes)] for x in range(width)]
    return [list(row) for _ in range(height)]


def flag_en(width, height):
    """Stars and stripes: blue canton with single-pixel stars, red/white stripes."""
    # Proportions of the real flag: the canton spans 7 of 13 stripes and
    # 40 % of the width (rounded to whole pixels). At least 3x3 so even the
    # smallest size has room for a star.
    canton_w = max(3, (width * 2 + 4) // 5)
    canton_h = max(3, (height * 7 + 6) // 13)
    pixels = []
    for y in range(height):
        stripe = EN_RED if y % 2 == 0 else WHITE
        row = []
        for x in range(width):
            if x < canton_w and y < canton_h:
                # Stars sit on a quincunx grid and keep one pixel of blue
                # from the canton edge so they don't merge with the stripes.
                inner = 1 <= x <= canton_w - 2 and 1 <= y <= canton_h - 2
                row.append(WHITE if inner and (x + y) % 2 == 0 else EN_BLUE)
            else:
                row.append(stripe)
        pixels.append(row)
    return pixels


def blank(size):
    return [[None] * size for _ in range(size)]


def paste(canvas, flag, left, top, outline):
    """Draw `flag` onto `canvas` with its top left corner at (left, top).

    With `outline` set, a one pixel frame in OUTLINE colour is drawn around
    the flag (outside of it), so the flag covers two more pixels per axis.
    """
    height = len(flag)
    width = len(flag[0])
    if outline:
        for y in range(height + 2):
            for x in range(width + 2):
                canvas[top + y][left + x] = OUTLINE
        left += 1
        top += 1
    for y in range(height):
        for x in range(width):
            canvas[top + y][left + x] = flag[y][x]


def language_flag(draw):
    """A 16x16 image with a full-width 16x10 flag centred vertically."""
    canvas = blank(16)
    paste(canvas, draw(16, 10), 0, 3, outline=False)
    return canvas


def main_icon(size):
    """The three flags overlapping: French at the back (upper left),
    stars and stripes in the middle, German in front (lower right)."""
    canvas = blank(size)
    if size == 16:
        inner_w, inner_h, step_x, step_y, top = 8, 6, 3, 4, 0
    elif size == 32:
        inner_w, inner_h, step_x, step_y, top = 18, 12, 6, 6, 3
    else:
        raise ValueError("unsupported icon size %d" % size)
    for i, draw in enumerate((flag_fr, flag_en, flag_de)):
        paste(canvas, draw(inner_w, inner_h), i * step_x, top + i * step_y,
              outline=True)
    return canvas


# --- BMP-in-ICO encoding -----------------------------------------------------

def and_mask(pixels):
    """1-bit mask, 1 = transparent, rows bottom-up and padded to 32 bits."""
    size = len(pixels[0])
    row_bytes = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray(row_bytes)
        for x, px in enumerate(row):
            if px is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def bitmap_header(width, height, bit_count, image_size):
    # The height is doubled because the XOR image and the AND mask are
    # stacked in one bitmap.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bit_count,
                       0, image_size, 0, 0, 0, 0)


def encode_8bpp(pixels):
    """256-colour palettised image plus AND mask.

    Palette index 0 is black and is also used for transparent pixels; the
    other colours get indices in the order they first appear (top-down,
    left to right), which keeps the output stable.
    """
    height = len(pixels)
    width = len(pixels[0])
    palette = [BLACK]
    for row in pixels:
        for px in row:
            if px is not None and px not in palette:
                palette.append(px)
    if len(palette) > 256:
        raise ValueError("too many colours for an 8 bpp image")
    palette_bytes = bytearray()
    for r, g, b in palette + [BLACK] * (256 - len(palette)):
        palette_bytes += bytes((b, g, r, 0))

    row_bytes = ((width + 3) // 4) * 4
    xor = bytearray()
    for row in reversed(pixels):
        line = bytearray(row_bytes)
        for x, px in enumerate(row):
            line[x] = 0 if px is None else palette.index(px)
        xor += line
    mask = and_mask(pixels)
    header = bitmap_header(width, height, 8, len(xor) + len(mask))
    return header + bytes(palette_bytes) + bytes(xor) + mask


def encode_32bpp(pixels):
    """BGRA image (alpha 0 where transparent) plus the AND mask for old
    consumers that ignore the alpha channel."""
    height = len(pixels)
    width = len(pixels[0])
    xor = bytearray()
    for row in reversed(pixels):
        for px in row:
            if px is None:
                xor += b"\0\0\0\0"
            else:
                r, g, b = px
                xor += bytes((b, g, r, 0xFF))
    mask = and_mask(pixels)
    header = bitmap_header(width, height, 32, len(xor) + len(mask))
    return header + bytes(xor) + mask


def build_ico(images):
    """`images` is a list of (width, height, declared_bit_count, data)."""
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for width, height, bit_count, data in images:
        # Width/height 256 would be stored as 0; colour count 0 means
        # "256 or more", which is right for every image written here.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1,
                           bit_count, len(data), offset)
        offset += len(data)
    for image in images:
        out += image[3]
    return bytes(out)


def write_icons(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    files = {}
    # The language flags declare 24 bits per pixel in the directory although
    # the stored bitmap is 8 bpp. The flag icons the demo originally shipped
    # with did the same, and we keep it so the files stay equivalent; ICO
    # readers take the real depth from the bitmap header anyway.
    for name, draw in (("DE", flag_de), ("EN", flag_en), ("FR", flag_fr)):
        data = encode_8bpp(language_flag(draw))
        files[name + ".ico"] = build_ico([(16, 16, 24, data)])
    files["MAINICON.ico"] = build_ico([
        (16, 16, 8, encode_8bpp(main_icon(16))),
        (32, 32, 32, encode_32bpp(main_icon(32))),
    ])
    for name in sorted(files):
        path = os.path.join(out_dir, name)
        with open(path, "wb") as fh:
            fh.write(files[name])
        print("%s (%d bytes)" % (path, len(files[name])))


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1] in ("-h", "--help")):
        sys.stderr.write("usage: %s [OUTPUT_DIR]\n" % os.path.basename(argv[0]))
        return 2 if len(argv) > 2 else 0
    if len(argv) == 2:
        out_dir = argv[1]
    else:
        repo_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        out_dir = os.path.join(repo_root, "demo", "resources", "icons")
    write_icons(out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
