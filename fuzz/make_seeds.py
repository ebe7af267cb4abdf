#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: the small bitmaps the reader tests use."""
import os
import struct
import sys


def bitmap(width, height, bits=24, compression=0, size_image=None, table=b"",
           pixels=None, magic=b"BM", off_bits=None):
    row = ((bits * width + 31) // 32) * 4 if width > 0 and bits > 0 else 0
    if pixels is None:
        pixels = bytes((i * 7) & 0xFF for i in range(row * abs(height)))
    if off_bits is None:
        off_bits = 54 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                       0 if size_image is None else size_image, 2835, 2835, 0, 0)
    header = magic + struct.pack("<IHHI", off_bits + len(pixels), 0, 0, off_bits)
    return header + info + table + pixels


seeds = {
    "rgb_2x2.bmp": bitmap(2, 2),
    "rgb_64x64.bmp": bitmap(64, 64),
    "rgb_16x1.bmp": bitmap(16, 1),
    "rgb_1x8.bmp": bitmap(1, 8),
    "top_down.bmp": bitmap(2, -2),
    "size_image_set.bmp": bitmap(2, 2, size_image=20, pixels=bytes(range(20))),
    "palette_4x4.bmp": bitmap(4, 4, bits=8, table=bytes(range(16))),
    "rle8.bmp": bitmap(4, 4, bits=8, compression=1, size_image=6,
                       pixels=b"\x04\x01\x00\x01\x00\x01"),
    "bad_magic.bmp": bitmap(2, 2, magic=b"MB"),
    "short_header.bmp": bitmap(2, 2)[:10],
    "short_pixels.bmp": bitmap(2, 2)[:-1],
    "info_too_short.bmp": bitmap(2, 2, off_bits=40),
    "width_zero.bmp": bitmap(0, 2),
    "height_zero.bmp": bitmap(2, 0),
    "bits_zero.bmp": bitmap(2, 2, bits=0, pixels=bytes(16)),
    "bits_33.bmp": bitmap(2, 2, bits=33, pixels=bytes(16)),
    "too_wide.bmp": bitmap(20000, 1, size_image=16, pixels=bytes(16)),
    "size_image_short.bmp": bitmap(2, 2, size_image=8, pixels=bytes(8)),
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
