#!/usr/bin/env python3
"""Draws the program's icon and logo and writes them as resource files.

zenkel.ico   32x32 and 16x16, then 48, 64 and 256 drawn at those sizes for
             screens of more pixels per inch; 16 colours (4 bits per pixel),
             the 256-pixel image as PNG
logo.bmp     120x42, 24-bit
logo@2x.bmp, logo@3x.bmp
             the logo at 2 and 3 times the pixels, for the same size on
             screens of 2 and 3 device pixels per pixel
logo@2x.png, logo@3x.png
             the same for the page, which downloads them
zenkel.png   256x256 rendering of the icon for desktops that want a large one
icons/zenkel-16.png, -32, -48, -64, -96, -128
             the icon at the sizes of the desktop icon theme: 16 and 32 are the
             pixels of the .ico images, 48, 64 and 96 are drawn at those sizes,
             128 is the 32-pixel drawing enlarged like zenkel.png
icons/zenkel-192.png, -512
             the 32-pixel drawing enlarged for the page's web app manifest
icons/zenkel-maskable-192.png, -512
             the same on a full navy square, the drawing inside the middle
             five eighths, so a launcher may cut any shape out of it

Run it again after changing a drawing; the outputs are committed.
"""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, SILVER, YELLOW, WHITE, OLIVE, GREEN = 0, 4, 8, 7, 11, 15, 3, 2


def icon_pixels(size):
    """A navy tile with a gold Z and a rising green bar; None is transparent."""
    px = [[None] * size for _ in range(size)]
    s = size / 32.0
    for y in range(size):
        for x in range(size):
            # Rounded square: cut the corners.
            cx = min(x, size - 1 - x)
            cy = min(y, size - 1 - y)
            if cx + cy >= round(3 * s):
                px[y][x] = NAVY
    edge = size - 1
    for i in range(size):
        px[0][i] = px[0][i] if px[0][i] is None else BLACK
    t = max(1, round(3 * s))  # stroke
    left, right = round(6 * s), round(25 * s)
    top, bottom = round(6 * s), round(24 * s)
    for y in range(top, top + t):
        for x in range(left, right + 1):
            px[y][x] = YELLOW
    for y in range(bottom - t + 1, bottom + 1):
        for x in range(left, right + 1):
            px[y][x] = YELLOW
    span = bottom - top - t
    for k in range(span + 1):
        y = top + t - 1 + k
        x0 = right - round(k * (right - left) / max(span, 1))
        for dx in range(-t + 1, 1):
            for xx in (x0 + dx, x0 + dx - 1):
                if left <= xx <= right:
                    px[y][xx] = YELLOW
    # Three rising bars in the lower right.
    for i, h in enumerate((2, 4, 6)):
        x = round((20 + 3 * i) * s)
        for y in range(round((30 - h) * s), round(29 * s) + 1):
            for xx in range(x, x + max(1, round(2 * s))):
                if 0 <= xx <= edge and y <= edge:
                    px[y][xx] = GREEN if px[y][xx] == NAVY else px[y][xx]
    return px


def ico_image(size):
    px = icon_pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor_rows = []
    and_rows = []
    for y in reversed(range(size)):  # bottom-up
        row = bytearray()
        for x in range(0, size, 2):
            a = px[y][x] or 0
            b = px[y][x + 1] or 0
            row.append((a << 4) | b)
        while len(row) % 4:
            row.append(0)
        xor_rows.append(bytes(row))
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if px[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        while len(bits) % 4:
            bits.append(0)
        and_rows.append(bytes(bits))
    return header + palette + b''.join(xor_rows) + b''.join(and_rows)


def write_ico(path):
    # The 256-pixel image is stored as PNG, as icon files hold that size.
    images = [(size, ico_image(size)) for size in (32, 16, 48, 64)]
    images.append((256, png_bytes(icon_pixels(256), 256, 256)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        # A size of 256 is written as 0 in the directory's byte.
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    path.write_bytes(out)


# A 5x7 pixel font for the letters the logo needs.
FONT = {
    'Z': ['11111', '00001', '00010', '00100', '01000', '10000', '11111'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'N': ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    'K': ['10001', '10010', '10100', '11000', '10100', '10010', '10001'],
    'L': ['10000', '10000', '10000', '10000', '10000', '10000', '11111'],
    'C': ['01110', '10001', '10000', '10000', '10000', '10001', '01110'],
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    ' ': ['00000'] * 7,
}


def draw_text(px, text, x0, y0, scale, colour):
    x = x0
    for ch in text:
        glyph = FONT[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            yy, xx = y0 + gy * scale + dy, x + gx * scale + dx
                            if 0 <= yy < len(px) and 0 <= xx < len(px[0]):
                                px[yy][xx] = colour
        x += 6 * scale


def logo_pixels(k):
    """The logo at `k` times its 120x42 pixels, as rows of (r, g, b): the
    same drawing, each of its pixels k by k (the gradient is drawn at the
    finer pixels)."""
    w, h = 120 * k, 42 * k
    px = [[(0, 0, 0)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            # Night-blue gradient.
            t = y / (h - 1)
            px[y][x] = (int(16 + 24 * t), int(32 + 40 * t), int(96 + 80 * t))
    draw_text(px, 'ZENKEL', 6 * k, 5 * k, 3 * k, (255, 214, 64))
    draw_text(px, 'CALCULATOR', 28 * k, 29 * k, k, (230, 236, 255))
    # A rising XP bar along the bottom edge.
    for x in range(6 * k, 114 * k):
        height = k * (1 + (x // k - 6) // 36)
        for y in range(h - 2 * k - height, h - 2 * k):
            px[y][x] = (64, 200, 96)
    return px


def write_bmp(path, k=1):
    px = logo_pixels(k)
    w, h = len(px[0]), len(px)
    row_bytes = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(h)):
        row = bytearray()
        for r, g, b in px[y]:
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + bytes(data))


def write_logo_png(path, k):
    """The logo at `k` times its pixels as a PNG, for the page: its few
    colours in a palette, which a first visit downloads in a sixth fewer bytes
    than the same pixels in RGB."""
    px = logo_pixels(k)
    colours = sorted({pixel for row in px for pixel in row})
    assert len(colours) <= 256, 'the logo has more colours than a palette holds'
    index = {colour: i for i, colour in enumerate(colours)}
    raw = bytearray()
    for row in px:
        raw.append(0)
        raw += bytes(index[pixel] for pixel in row)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', len(px[0]), len(px), 8, 3, 0, 0, 0))
    png += chunk(b'PLTE', b''.join(bytes(colour) for colour in colours))
    path.write_bytes(png + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def png_bytes(px, size, inner, maskable=False):
    """A PNG of `size` pixels square of the icon pixels `px`, enlarged to
    `inner` pixels pixel by pixel and centred; maskable: on a navy square."""
    drawn = len(px)
    margin = (size - inner) // 2
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            iy, ix = y - margin, x - margin
            c = px[iy * drawn // inner][ix * drawn // inner] if 0 <= iy < inner and 0 <= ix < inner else None
            if maskable and c in (None, BLACK):  # no tile edge on a full square
                c = NAVY
            if c is None:
                raw += bytes((0, 0, 0, 0))
            else:
                raw += bytes(PALETTE[c]) + b'\xff'

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    return png + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')


def write_png(path, size=256, drawn=32, maskable=False):
    """The icon drawn at `drawn` pixels, enlarged to `size` pixel by pixel;
    maskable: enlarged to 5/8 of `size`, centred on a navy square."""
    inner = size * 5 // 8 // drawn * drawn if maskable else size
    path.write_bytes(png_bytes(icon_pixels(drawn), size, inner, maskable))


if __name__ == '__main__':
    write_ico(HERE / 'zenkel.ico')
    write_bmp(HERE / 'logo.bmp')
    for k in (2, 3):
        write_bmp(HERE / f'logo@{k}x.bmp', k)
        write_logo_png(HERE / f'logo@{k}x.png', k)
    write_png(HERE / 'zenkel.png')
    (HERE / 'icons').mkdir(exist_ok=True)
    for size, drawn in ((16, 16), (32, 32), (48, 48), (64, 64), (96, 96), (128, 32)):
        write_png(HERE / 'icons' / f'zenkel-{size}.png', size, drawn)
    for size in (192, 512):
        write_png(HERE / 'icons' / f'zenkel-{size}.png', size)
        write_png(HERE / 'icons' / f'zenkel-maskable-{size}.png', size, maskable=True)
