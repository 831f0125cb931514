#!/usr/bin/python3
"""A client built without sanitizers (Debian's Python, through ctypes) binds
the release driver library and reads a 24LC02 on a bench: the library loads,
the box opens, and the 256 bytes read are the chip image's."""
import ctypes
import os
import sys
import tempfile

OPEN_OK = 0x00010000
POWERON_OK = 0x00030000
OK = 0x00050000
I2C_ACK = 0x000C0100
I2C_CODE = 0x000C0000
CLOSE_OK = 0x00020000


def main(library_path):
    with tempfile.TemporaryDirectory() as folder:
        image = bytes((i * 37 + 11) & 0xFF for i in range(256))
        with open(os.path.join(folder, "chip.bin"), "wb") as f:
            f.write(image)
        with open(os.path.join(folder, "bench.ini"), "w") as f:
            f.write("[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n")
        # The library reads its bench at its first command.
        os.environ["BEXIL_BENCH"] = os.path.join(folder, "bench.ini")

        lib = ctypes.CDLL(library_path)
        lib.AGetBlocking.restype = ctypes.c_uint32

        def expect(step, wanted):
            answer = lib.AGetBlocking()
            if answer != wanted:
                sys.exit(f"{step}: answer 0x{answer:08X}, expected 0x{wanted:08X}")

        lib.QOpenProg(0xA1B2)
        expect("QOpenProg", OPEN_OK)
        lib.QPoweronVdd(100000, 5000)
        expect("QPoweronVdd", POWERON_OK)
        lib.QI2CSetSpeed(1)
        expect("QI2CSetSpeed", OK)
        lib.QI2CStart(-1)
        expect("QI2CStart", OK)
        lib.QI2CWriteByte(0xA0)
        expect("control byte", I2C_ACK)
        lib.QI2CWriteByte(0)
        expect("word address", I2C_ACK)
        lib.QI2CStart(-1)
        expect("QI2CStart", OK)
        lib.QI2CWriteByte(0xA1)
        expect("control byte", I2C_ACK)
        for address in range(256):
            lib.QI2CReadByte(-1 if address < 255 else 0)
        read = bytearray()
        for address in range(256):
            answer = lib.AGetBlocking()
            if answer & 0xFFFFFF00 != I2C_CODE:
                sys.exit(f"data byte {address}: answer 0x{answer:08X}")
            read.append(answer & 0xFF)
        lib.QI2CStop()
        expect("QI2CStop", OK)
        lib.QCloseProg()
        expect("QCloseProg", CLOSE_OK)
        if bytes(read) != image:
            sys.exit("the bytes read differ from the chip image")
    print("read 256 bytes through", library_path)


if __name__ == "__main__":
    main(sys.argv[1])
