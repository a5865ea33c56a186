"""Notes each new look of the top of a window, for timing what is on screen.

    looks.py WINDOW HEIGHT STOP

Until the file STOP exists, grabs the top HEIGHT rows of X window WINDOW
(its id in decimal) from $DISPLAY every 10 ms and prints "TIME DIGEST"
whenever the look differs from the one before: TIME is when the grab
ended, in seconds since the epoch, so a look was on screen no later than
its TIME. The last line is the look when STOP appeared.

Imported, `Screen` reads the colour of one pixel of $DISPLAY.
"""
import ctypes
import hashlib
import os
import sys
import time


class XImage(ctypes.Structure):
    # The leading members of Xlib's XImage, as far as they are read here.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
    ]


ALL_PLANES = ctypes.c_ulong(-1)
Z_PIXMAP = 2


def xlib():
    """Xlib with the calls used here declared, and $DISPLAY opened."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetSubImage.restype = ctypes.POINTER(XImage)
    x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                                 ctypes.c_int, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("looks: no display")
    return x11, display


class Screen:
    """Pixels of the whole display, as the user sees them."""

    def __init__(self):
        self.x11, self.display = xlib()
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.image = self.x11.XGetImage(self.display, self.root, 0, 0, 1, 1, ALL_PLANES, Z_PIXMAP)
        if not self.image or self.image.contents.depth != 24:
            sys.exit("looks: the display is not 24-bit colour")

    def colour(self, x, y):
        """"#rrggbb" of the pixel at (x, y)."""
        self.x11.XGetSubImage(self.display, self.root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP, self.image, 0, 0)
        blue, green, red = ctypes.string_at(self.image.contents.data, 3)
        return f"#{red:02x}{green:02x}{blue:02x}"


def main(argv):
    window, height, stop = int(argv[1]), int(argv[2]), argv[3]
    x11, display = xlib()

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("rest", ctypes.c_byte * 256)]

    attributes = Attributes()
    x11.XGetWindowAttributes(ctypes.c_void_p(display), ctypes.c_ulong(window), ctypes.byref(attributes))
    width, height = attributes.width, min(height, attributes.height)
    # One image, filled again by every grab.
    image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("looks: the window cannot be grabbed")
    size = image.contents.bytes_per_line * height
    last = None
    while True:
        stopping = os.path.exists(stop)
        x11.XGetSubImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP, image, 0, 0)
        digest = hashlib.md5(ctypes.string_at(image.contents.data, size)).hexdigest()
        if digest != last:
            print(f"{time.time():.3f} {digest}", flush=True)
            last = digest
        if stopping:
            return
        time.sleep(0.01)


if __name__ == "__main__":
    main(sys.argv)
