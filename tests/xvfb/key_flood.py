#!/usr/bin/python3
"""Sends COUNT key events (presses and releases of one letter) to the
focused window at once, through the X test extension, as fast as the X
server takes them: the backlog a stuck keyboard or a runaway macro leaves.
Usage: key_flood.py COUNT"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the X display")
key = x11.XKeysymToKeycode(display, 0x61)  # a
for i in range(int(sys.argv[1]) // 2):
    xtest.XTestFakeKeyEvent(display, key, 1, 0)
    xtest.XTestFakeKeyEvent(display, key, 0, 0)
    if i % 5000 == 0:
        x11.XFlush(display)
x11.XSync(display, 0)
