#!/usr/bin/python3
"""Another program holding a box: binds the driver library, opens the box
given in hexadecimal, prints "open" when the open was answered OPEN_OK, and
keeps the box until its standard input closes."""
import ctypes
import sys

OPEN_OK = 0x00010000

lib = ctypes.CDLL(sys.argv[1])
lib.AGetBlocking.restype = ctypes.c_uint32
lib.QOpenProg(int(sys.argv[2], 16))
answer = lib.AGetBlocking()
if answer != OPEN_OK:
    sys.exit(f"open answered 0x{answer:08X}")
print("open", flush=True)
sys.stdin.read()
lib.QCloseProg()
