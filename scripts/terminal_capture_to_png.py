#!/usr/bin/python3
"""Draws a terminal capture (tmux capture-pane -p -e: text with SGR colour sequences) as a PNG,
one cell of the monospace font per character, the way a terminal shows it."""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
CELL_WIDTH, CELL_HEIGHT = 10, 20
DEFAULT_FG, DEFAULT_BG = (204, 204, 204), (0, 0, 0)
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def xterm_colour(n):
    base = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
            (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
            (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    if n < 16:
        return base[n]
    if n < 232:
        levels = [0, 95, 135, 175, 215, 255]
        n -= 16
        return (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    grey = 8 + (n - 232) * 10
    return (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.reverse = DEFAULT_FG, DEFAULT_BG, False

    def apply(self, parameters):
        values = [int(p) if p else 0 for p in re.split("[;:]", parameters)] or [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.reset()
            elif v == 7:
                self.reverse = True
            elif v == 27:
                self.reverse = False
            elif 30 <= v <= 37 or 40 <= v <= 47:
                setattr(self, "fg" if v < 40 else "bg", xterm_colour(v % 10))
            elif 90 <= v <= 97 or 100 <= v <= 107:
                setattr(self, "fg" if v < 100 else "bg", xterm_colour(v % 10 + 8))
            elif v == 39:
                self.fg = DEFAULT_FG
            elif v == 49:
                self.bg = DEFAULT_BG
            elif v in (38, 48) and i + 1 < len(values):
                target = "fg" if v == 38 else "bg"
                if values[i + 1] == 5 and i + 2 < len(values):
                    setattr(self, target, xterm_colour(values[i + 2]))
                    i += 2
                elif values[i + 1] == 2 and i + 4 < len(values):
                    setattr(self, target, tuple(values[i + 2:i + 5]))
                    i += 4
            i += 1

    def colours(self):
        return (self.bg, self.fg) if self.reverse else (self.fg, self.bg)


def main(capture_path, png_path):
    lines = open(capture_path, encoding="utf-8").read().rstrip("\n").split("\n")
    columns = max(len(SGR.sub("", line)) for line in lines)
    image = Image.new("RGB", (columns * CELL_WIDTH, len(lines) * CELL_HEIGHT), DEFAULT_BG)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 16)
    pen = Pen()
    for row, line in enumerate(lines):
        column = 0
        for piece in re.split(r"(\x1b\[[0-9;:]*m)", line):
            match = SGR.fullmatch(piece)
            if match:
                pen.apply(match.group(1))
                continue
            for character in piece:
                fg, bg = pen.colours()
                x, y = column * CELL_WIDTH, row * CELL_HEIGHT
                draw.rectangle([x, y, x + CELL_WIDTH - 1, y + CELL_HEIGHT - 1], fill=bg)
                if character != " ":
                    draw.text((x, y), character, font=font, fill=fg)
                column += 1
    image.save(png_path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
