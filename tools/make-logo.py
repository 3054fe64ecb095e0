#!/usr/bin/env python3
"""Draws Tolvane's logo for xboard's engine list: a small chess board beside the
name, 100 x 50 pixels (the size xboard's logo slots use), as an RGB PNG.

usage: make-logo.py OUTPUT.png
The checked-in data/tolvane.png was made with it; rerun it after a change."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 100, 50
BACKGROUND = (24, 38, 64)
LIGHT, DARK = (238, 218, 180), (150, 102, 64)
FRAME = (200, 170, 90)
INK = (245, 240, 225)

# 5 x 7 capitals, one string of five '#'/'.' per row.
GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


def draw():
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, w, h, colour):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[y][x] = colour

    # The board: 8 x 8 squares of 4 pixels in a one-pixel frame, a1 dark.
    left, top = 5, 8
    fill(left - 1, top - 1, 34, 34, FRAME)
    for rank in range(8):
        for file in range(8):
            colour = DARK if (rank + file) % 2 == 1 else LIGHT
            fill(left + 4 * file, top + 4 * rank, 4, 4, colour)

    # The name in two lines, each glyph pixel drawn 2 x 2.
    def text(word, x0, y0):
        for i, letter in enumerate(word):
            for row, bits in enumerate(GLYPHS[letter]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        fill(x0 + 12 * i + 2 * col, y0 + 2 * row, 2, 2, INK)

    text("TOL", 45, 9)
    text("VANE", 45, 27)
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make-logo.py OUTPUT.png")
    with open(sys.argv[1], "wb") as out:
        out.write(png(draw()))
