"""The shipped program with --debug, shot offscreen: three taps in one frame
open the developer console over the main level and a tap picks its saves
tab. The last frame shows the dark panel with the level at its edges, and
the gold strip under the saves tab alone. The log has no error line.

usage: castle_debug_console_shot.py CASTLE WORK_DIR
"""

import json
import os
import shutil
import subprocess
import sys

from castle_camera_visit import read_png
from castle_debug_console import SCRIPT

FRAMES = "700"
# Screen pixels of a 720 x 1280 frame, origin bottom-left: the console's
# layout on its 1080 x 1920 canvas, scaled by 2/3.
TABS_SAVES = [526, 1126]
# Columns of the six tabs and the rows of the strip under them, origin top-left.
TAB_COLUMNS = [(29 + 110.6 * i, 29 + 110.6 * (i + 1) - 4) for i in range(6)]
STRIP_ROWS = range(172, 177)
STRIP_GOLD = (240, 176, 48)
GRASS = (124, 196, 106)  # the main level's ground


def is_gold(pixel):
    return all(abs(a - b) <= 40 for a, b in zip(pixel, STRIP_GOLD))


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    script = os.path.join(work, "script.json")
    taps = [event for event in SCRIPT["frames"] if event["frame"] == 600]
    with open(script, "w", encoding="utf-8") as file:
        json.dump({"frames": taps + [{"frame": 640, "tap": TABS_SAVES}]}, file)
    shot = os.path.join(work, "console_saves.png")
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--debug", "--frames", FRAMES, "--data-dir", os.path.join(work, "data"),
                           "--input", script, "--screenshot", shot],
                          env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)
    assert os.path.exists(shot), f"no screenshot:\n{output}"
    width, height, rows = read_png(shot)
    assert (width, height) == (720, 1280), (width, height)

    for index, (left, right) in enumerate(TAB_COLUMNS):
        pixels = [rows[y][x] for y in STRIP_ROWS for x in range(int(left) + 4, int(right) - 4)]
        gold = sum(is_gold(p) for p in pixels) / len(pixels)
        if index == 4:
            assert gold > 0.8, f"the saves tab's strip is gold on only {gold:.0%}"
        else:
            assert gold < 0.05, f"tab {index} shows a strip ({gold:.0%})"
    # The panel is dark; the level shows in the margin beside it.
    panel = [rows[y][x] for y in range(500, 900, 20) for x in range(100, 620, 20)]
    dark = sum(max(p) < 70 for p in panel) / len(panel)
    assert dark > 0.5, f"the panel is dark on only {dark:.0%}"
    margin = [rows[y][x] for y in range(100, 1200, 10) for x in range(2, 18, 4)]
    grass = sum(p == GRASS for p in margin) / len(margin)
    assert grass > 0.3, f"the level's ground shows on only {grass:.0%} of the margin"
    print(f"panel dark {dark:.0%}, ground in the margin {grass:.0%}")


if __name__ == "__main__":
    main()
