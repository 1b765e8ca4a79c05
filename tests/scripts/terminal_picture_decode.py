#!/usr/bin/env python3
"""Rebuilds the picture a terminal would show from what the terminal host wrote in the kitty or
sixel mode, and compares it with a screenshot.

    terminal_picture_decode.py MODE SCREENSHOT.png OUTPUT...

The outputs are read in order as one stream; cells are CELL_HEIGHT pixels tall, and the row the
cursor was moved to before the first image is the picture's top. Kitty: the whole image (id 1)
and the patch over it (id 2) at the row the cursor was moved to before it, its pixel offset
added, each payload a PNG. Sixel: every image at the row the cursor was moved to before it, with
its colour registers. Exits 1 with a message when a pixel differs: kitty's must be the screenshot's exactly;
sixel's must be within sixel's percentage rounding, and colours the screenshot tells apart must
stay apart.
"""
import base64
import io
import re
import sys

from PIL import Image

CELL_HEIGHT = 16  # the pty's cells: 640 pixels over 40 rows


def kitty(stream):
    picture, top_row = None, None
    row, payload, keys = 1, b"", {}
    pattern = rb"\x1b\[(\d+);\d+H|\x1b_G([^;\x1b]*)(?:;([^\x1b]*))?\x1b\\"
    for match in re.finditer(pattern, stream):
        if match.group(1):
            row = int(match.group(1))
            continue
        command = dict(part.split(b"=", 1) for part in match.group(2).split(b",") if b"=" in part)
        if not payload and b"a" in command:
            keys = command
        payload += match.group(3) or b""
        if command.get(b"m") == b"1":
            continue
        data, payload = payload, b""
        if keys.get(b"a") != b"T":
            continue
        image = Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")
        if keys.get(b"i") == b"1":
            picture, top_row = image, row
        else:  # the patch, over the whole image
            offset = int(keys.get(b"Y", b"0"))
            picture.paste(image, (0, (row - top_row) * CELL_HEIGHT + offset))
    return picture


def sixel_image(body, canvas, top):
    registers = {}
    colour, x, y = None, 0, top
    for token in re.finditer(rb'"[\d;]*|#(\d+)(?:;2;(\d+);(\d+);(\d+))?|!(\d+)(.)|([?-~])|\$|-', body):
        text = token.group(0)
        if text.startswith(b'"'):
            continue
        if text.startswith(b"#"):
            number = int(token.group(1))
            if token.group(2) is not None:
                registers[number] = tuple(round(int(token.group(c)) * 255 / 100) for c in (2, 3, 4))
            else:
                colour = registers[number]
            continue
        if text == b"$":
            x = 0
            continue
        if text == b"-":
            x, y = 0, y + 6
            continue
        count, char = (int(token.group(5)), token.group(6)) if token.group(5) else (1, text)
        bits = char[0] - 63
        for _ in range(count):
            for row in range(6):
                if bits & (1 << row) and 0 <= y + row < canvas.height:
                    canvas.putpixel((x, y + row), colour)
            x += 1


def sixel(stream, size):
    canvas = Image.new("RGB", size, (255, 0, 255))
    first_row = None
    for match in re.finditer(rb"\x1b\[(\d+);\d+H\x1bP[\d;]*q([^\x1b]*)\x1b\\", stream):
        row = int(match.group(1))
        first_row = row if first_row is None else first_row
        sixel_image(match.group(2), canvas, (row - first_row) * CELL_HEIGHT)
    return canvas


def main():
    mode, screenshot_path, outputs = sys.argv[1], sys.argv[2], sys.argv[3:]
    stream = b"".join(open(path, "rb").read() for path in outputs)
    screenshot = Image.open(screenshot_path).convert("RGB")
    shown = kitty(stream) if mode == "kitty" else sixel(stream, screenshot.size)
    if shown is None or shown.size != screenshot.size:
        sys.exit(f"FAIL: {mode} shows {shown and shown.size}, not {screenshot.size}")
    tolerance = 0 if mode == "kitty" else 2  # 255 / 100 / 2, rounded up
    pairs = {}
    for position, (got, want) in enumerate(zip(shown.getdata(), screenshot.getdata())):
        if max(abs(a - b) for a, b in zip(got, want)) > tolerance:
            y, x = divmod(position, screenshot.width)
            sys.exit(f"FAIL: {mode} pixel ({x}, {y}) is {got}, the screenshot's {want}")
        pairs.setdefault(want, set()).add(got)
    shown_as = {}
    for want, got in pairs.items():
        for colour in got:
            if shown_as.setdefault(colour, want) != want:
                sys.exit(f"FAIL: {mode} shows {want} and {shown_as[colour]} both as {colour}")
    print(f"{mode}: {len(pairs)} colours, every pixel as the screenshot has it")


if __name__ == "__main__":
    main()
