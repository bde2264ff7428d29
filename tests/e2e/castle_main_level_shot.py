"""A new profile's first frames end on the main level, not on the loading
view: the shipped program runs headless for FRAMES frames and its offscreen
shot of the last frame shows mostly the level's grass and hardly any of the
loading view's sky. The log has no error line.

usage: castle_main_level_shot.py CASTLE FRAMES WORK_DIR
"""

import os
import shutil
import subprocess
import sys

from castle_camera_visit import read_png

GRASS = (124, 196, 106)                      # the main level's ground
LOADING_SKY = ((95, 179, 234), (143, 208, 245))  # the loading view's two blues


def shares(path):
    """Share of the frame in grass and in the loading view's sky."""
    width, height, rows = read_png(path)
    grass = sky = 0
    for row in rows:
        for pixel in row:
            grass += pixel == GRASS
            sky += pixel in LOADING_SKY
    total = float(width * height)
    return grass / total, sky / total


def main():
    castle, frames, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shot = os.path.join(work, "main_level.png")
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--frames", frames, "--data-dir", os.path.join(work, "data"),
                           "--screenshot", shot], env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)
    assert os.path.exists(shot), f"no screenshot:\n{output}"
    grass, sky = shares(shot)
    assert sky < 0.02, f"the loading view still covers {sky:.0%} of the frame"
    assert grass > 0.25, f"the main level's ground shows on only {grass:.0%} of the frame"
    print(f"grass {grass:.0%}, loading sky {sky:.0%}")


if __name__ == "__main__":
    main()
