"""The real leader on the shipped main level, through the shipped program:
from a new profile a scripted joystick walks him to the trees by the castle
and lets go; his graph strikes the nearest tree, and the save holds more Wood
than the level's start. Offscreen shots after the walk and at the start show
his colour beside a tree only after the walk (the camera follows him, so he
stays in the middle of the screen and the trees come to him).

usage: castle_leader_walk.py CASTLE WORK_DIR
"""

import os
import shutil
import sys

from castle_first_build import read_png, run, saved

START_WOOD = 10
FRAMES = 3600        # the script walks at frame 3000 for 35 frames, then he strikes
START_FRAMES = 3000  # the moment he would start walking
LEADER_SEARCH_BOX = (200, 500, 600, 800)  # the middle of a 720 x 1280 shot
NEAR = 100  # pixels around the leader that count as beside him


def is_leader_blue(r, g, b):
    return b > 150 and b - r > 100 and 80 < g < 170


def is_tree(r, g, b):
    crown = g - r > 70 and r < 110 and b < 110  # greener and darker than the grass
    wood = abs(r - 138) < 30 and abs(g - 90) < 25 and abs(b - 43) < 25
    return crown or wood


def tree_pixels_beside_leader(path):
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    x0, y0, x1, y1 = LEADER_SEARCH_BOX
    blue = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if is_leader_blue(*rows[y][x * bpp:x * bpp + 3])]
    assert len(blue) > 500, (path, "the leader's colour is not in the middle of the shot", len(blue))
    cx = sum(x for x, _ in blue) // len(blue)
    cy = sum(y for _, y in blue) // len(blue)
    return sum(1 for y in range(cy - NEAR, cy + NEAR) for x in range(cx - NEAR, cx + NEAR)
               if is_tree(*rows[y][x * bpp:x * bpp + 3]))


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    walked, shot_dir, start_dir = (os.path.join(work, name) for name in ("walked", "shot", "start"))
    for folder in (walked, shot_dir, start_dir):
        os.makedirs(folder)  # empty: a new profile each

    run(castle, walked, "leader_walk.json", FRAMES)
    game = saved(walked)
    assert game["Currencies"]["Wood"] > START_WOOD, ("he struck a tree", game["Currencies"])

    walk_shot, start_shot = os.path.join(work, "walk.png"), os.path.join(work, "start.png")
    run(castle, shot_dir, "leader_walk.json", FRAMES, walk_shot)
    run(castle, start_dir, None, START_FRAMES, start_shot)
    beside, at_start = tree_pixels_beside_leader(walk_shot), tree_pixels_beside_leader(start_shot)
    assert beside > 1500 and at_start < 500, ("a tree beside the leader after the walk only", beside, at_start)
    shutil.rmtree(work, ignore_errors=True)
    print("castle leader walk: ok")


if __name__ == "__main__":
    main()
