"""Reads an 8-bit RGB or RGBA PNG without anything beyond zlib.
  gui_look_png.py FILE X,Y...         the #rrggbb of each pixel, one a line
  gui_look_png.py FILE --between A B  the pixels that are neither A, B nor a
                                      blend of the two, one a line
  gui_look_png.py FILE --extent BG    "x0,y0 x1,y1": the box around every pixel
                                      that is not BG (nothing when there is none)
  gui_look_png.py FILE --farthest BG  the pixel colour farthest from BG
  gui_look_png.py FILE --count A      how many pixels are exactly A
  gui_look_png.py FILE --blocks       "WxH N": the size, and how many 2x2 blocks at even
                                      places hold more than one colour (0 for a picture
                                      drawn at half the pixels and doubled)"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        prev = line
    return rows


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def hexof(p):
    return "#%02x%02x%02x" % p


def blend_of(p, a, b):
    # A blend sits on the line from a to b, within a step of rounding.
    spans = [bb - aa for aa, bb in zip(a, b)]
    axis = max(range(3), key=lambda i: abs(spans[i]))
    t = (p[axis] - a[axis]) / spans[axis]
    if t < -0.01 or t > 1.01:
        return False
    return all(abs(p[i] - (a[i] + t * spans[i])) <= 1.5 for i in range(3))


def main():
    rows = read(sys.argv[1])
    if sys.argv[2] == "--count":
        want = rgb(sys.argv[3])
        print(sum(row.count(want) for row in rows))
        return
    if sys.argv[2] == "--blocks":
        mixed = sum(1 for y in range(0, len(rows) - 1, 2) for x in range(0, len(rows[0]) - 1, 2)
                    if len({rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]}) > 1)
        print(f"{len(rows[0])}x{len(rows)} {mixed}")
        return
    if sys.argv[2] == "--between":
        a, b = rgb(sys.argv[3]), rgb(sys.argv[4])
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                if not blend_of(p, a, b):
                    print(f"{x},{y} {hexof(p)}")
        return
    if sys.argv[2] in ("--extent", "--farthest"):
        bg = rgb(sys.argv[3])
        ink = [(x, y, p) for y, row in enumerate(rows) for x, p in enumerate(row) if p != bg]
        if ink and sys.argv[2] == "--extent":
            xs, ys = [i[0] for i in ink], [i[1] for i in ink]
            print(f"{min(xs)},{min(ys)} {max(xs)},{max(ys)}")
        elif ink:
            print(hexof(max(ink, key=lambda i: sum((c - d) ** 2 for c, d in zip(i[2], bg)))[2]))
        return
    for at in sys.argv[2:]:
        x, y = (int(n) for n in at.split(","))
        print(hexof(rows[y][x]))


if __name__ == "__main__":
    main()
