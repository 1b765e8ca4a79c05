#!/usr/bin/env python3
"""Shows the viewer in real terminals under Xvfb and compares what they show with the headless
host's screenshots of the same views: xterm as a VT340 with 256 colour registers (sixel, which the
automatic mode picks there) and kitty (its graphics protocol). Reports, for each terminal and view,
where the picture stands, how many of its pixels differ from the screenshot by more than
--tolerance levels, how many distinct screen colours share one colour on the terminal, and whether
the pixels right of and below the picture show anything but the border.

    scripts/terminal_real_check.py BUILD_DIR [--terminal xterm|kitty]...

Needs Xvfb, xdotool, ImageMagick's import, xterm and kitty (LIBGL_ALWAYS_SOFTWARE=1: kitty draws
with OpenGL, here in software).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

VIEWS = [("start", []), ("down", ["Down"]), ("right", ["Right"])]
DISPLAY = ":61"


def terminal_command(name, viewer):
    if name == "xterm":
        return ["xterm", "-ti", "vt340", "-xrm", "XTerm*numColorRegisters: 256",
                "-xrm", "XTerm*decTerminalID: vt340", "-geometry", "100x40+0+0",
                "-fa", "DejaVu Sans Mono", "-fs", "10", "-e", viewer, "--host=terminal"]
    return ["kitty", "--config", "NONE", "-o", "initial_window_width=1000",
            "-o", "initial_window_height=750", "-o", "remember_window_size=no",
            viewer, "--host=terminal"]


def find(capture, shot):
    """Where the screenshot stands in the capture: the offset whose pixels match it best."""
    cp, sp = capture.load(), shot.load()
    probes = [(x, y) for y in (50, 240, 470) for x in range(3, 640, 61)]
    for oy in range(capture.height - shot.height + 1):
        for ox in range(capture.width - shot.width + 1):
            if all(max(abs(a - b) for a, b in zip(cp[ox + x, oy + y], sp[x, y])) <= 3
                   for x, y in probes):
                return ox, oy
    return None


def compare(capture, shot, tolerance):
    at = find(capture, shot)
    if at is None:
        return {"found": False}
    ox, oy = at
    cp, sp = capture.load(), shot.load()
    differ, shown_as = 0, {}
    for y in range(shot.height):
        for x in range(shot.width):
            got, want = cp[ox + x, oy + y], sp[x, y]
            if max(abs(a - b) for a, b in zip(got, want)) > tolerance:
                differ += 1
            shown_as.setdefault(got, set()).add(want)
    merged = sum(len(wants) - 1 for wants in shown_as.values())
    border = cp[ox - 1, oy] if ox > 0 else None
    edges = {cp[ox + shot.width, oy + y] for y in range(shot.height)}
    edges |= {cp[ox + x, oy + shot.height] for x in range(shot.width)}
    return {"at": at, "pixels_differing": differ, "screen_colours": len({sp[x, y] for x in range(shot.width) for y in range(shot.height)}),
            "colours_merged": merged, "stray_edge": sorted(edges - {border})[:4]}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build")
    parser.add_argument("--terminal", action="append", choices=["xterm", "kitty"])
    parser.add_argument("--tolerance", type=int, default=0)
    args = parser.parse_args()
    viewer = os.path.join(os.path.abspath(args.build), "vrk-info")
    work = tempfile.mkdtemp()
    os.chdir(args.build)
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24"],
                            stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=DISPLAY, LIBGL_ALWAYS_SOFTWARE="1")
    env.pop("COLORTERM", None)
    try:
        time.sleep(1)
        keys = []
        for name, pressed in VIEWS:
            keys += pressed
            listed = ",".join(key.lower() for key in keys)
            shot = os.path.join(work, name + ".png")
            subprocess.run([viewer, "--host=headless", "--screenshot=" + shot]
                           + (["--keys=" + listed] if listed else []), check=True)
        for terminal in args.terminal or ["xterm", "kitty"]:
            process = subprocess.Popen(terminal_command(terminal, viewer), env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(8)
            # Keys go where the pointer is (no window manager gives the focus), through XTEST,
            # which terminals take as typed; events sent to a window they may ignore.
            subprocess.run(["xdotool", "mousemove", "300", "300"], env=env)
            for name, pressed in VIEWS:
                for key in pressed:
                    subprocess.run(["xdotool", "key", key], env=env)
                    time.sleep(2)
                capture = os.path.join(work, terminal + "-" + name + ".png")
                subprocess.run(["import", "-window", "root", capture], env=env, check=True)
                result = compare(Image.open(capture).convert("RGB"),
                                 Image.open(os.path.join(work, name + ".png")).convert("RGB"),
                                 args.tolerance)
                print(terminal, name, result, flush=True)
            process.terminate()
            process.wait()
    finally:
        xvfb.terminate()
        print("captures in", work)


if __name__ == "__main__":
    main()
