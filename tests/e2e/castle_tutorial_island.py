"""The first island's tutorial in the shipped program: on a save Python
writes, the replayed trip (travel.json) reaches the first island, and the
decoded save holds the island's first step as the active one. A windowed
offscreen run of the trip up to the battle button, with the leader then
left standing in the battle zone, shows the step's caption banner, its text
inside the banner, and its marker over the zone. No run logs an error line.

usage: castle_tutorial_island.py CASTLE CONTENT_DIR SCRIPT WORK_DIR
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from castle_barracks import read_json, read_save, run  # noqa: E402
from castle_first_build import read_png  # noqa: E402
from castle_travel import presses, write_save  # noqa: E402

ISLAND = "island_1"
# The trip presses the battle button before the step's set-up delay has run;
# the shot is taken this many frames later with the leader left in the zone.
SHOT_AFTER_BATTLE_PRESS = 180
# Pixel boxes of a 720 x 1280 shot: the caption banner's cream body under the
# enemy level caption, and the tutorial marker's yellow above the battle zone.
BANNER_BOX = (170, 270, 550, 355)
MARKER_BOX = (360, 515, 445, 615)
# Right of the banner, level with its text: the caption's brown spills here
# when the text does not wrap (left of it stands a brown building).
BESIDE_BANNER_BOX = (562, 295, 680, 330)


def count(rows, bpp, box, wanted):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if wanted(*rows[y][x * bpp:x * bpp + 3]))


def is_cream(r, g, b):
    return r > 240 and g > 230 and 200 < b < 235


def is_yellow(r, g, b):
    return r > 180 and g > 140 and b < 60


def is_caption_brown(r, g, b):
    return abs(r - 90) < 30 and abs(g - 58) < 25 and abs(b - 34) < 25


def first_step_guid(content):
    scene = read_json(os.path.join(content, f"scenes/{ISLAND}.json"))
    tutorial = next(node for node in scene["objects"]
                    if any(c["type"] == "TutorialSceneController" for c in node.get("components", [])))
    first = tutorial["children"][0]
    return next(c["fields"]["_guid"] for c in first["components"] if c["type"] == "MapGuid")


def main():
    castle, content, script_path, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    with open(script_path) as file:
        script = json.load(file)
    _, _, battle, _ = presses(script)
    # On the island, the leader in the battle zone, the frame before the battle button is pressed.
    stop = battle - 1

    headless = os.path.join(work, "headless")
    write_save(content, headless)
    run(castle, headless, "--headless", "--input", script_path, "--frames", str(stop))
    saved = read_save(headless)
    active = saved["LevelVo"].get("TutorialStepActive")
    assert active == first_step_guid(content), (active, first_step_guid(content))

    # The trip up to the battle button, not pressing it.
    before_battle = dict(script, frames=[entry for entry in script["frames"] if entry["frame"] < battle])
    trimmed = os.path.join(work, "to_battle.json")
    with open(trimmed, "w") as file:
        json.dump(before_battle, file)
    windowed = os.path.join(work, "windowed")
    write_save(content, windowed)
    shot = os.path.join(work, "island_tutorial.png")
    run(castle, windowed, "--input", trimmed, "--frames", str(battle + SHOT_AFTER_BATTLE_PRESS), "--screenshot", shot)
    keep = os.environ.get("CASTLE_KEEP_SHOT")
    if keep:
        shutil.copy(shot, keep)
    width, height, bpp, rows = read_png(shot)
    assert (width, height) == (720, 1280), (width, height)
    x0, y0, x1, y1 = BANNER_BOX
    banner = count(rows, bpp, BANNER_BOX, is_cream)
    assert banner > 0.6 * (x1 - x0) * (y1 - y0), f"no caption banner: {banner} cream pixels"
    spilt = count(rows, bpp, BESIDE_BANNER_BOX, is_caption_brown)
    assert spilt < 50, f"the caption's text runs out of its banner: {spilt} brown pixels beside it"
    marker = count(rows, bpp, MARKER_BOX, is_yellow)
    assert marker > 2000, f"no marker over the battle zone: {marker} yellow pixels"

    shutil.rmtree(work, ignore_errors=True)
    print("castle tutorial island: ok")


if __name__ == "__main__":
    main()
