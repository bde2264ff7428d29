"""The shipped program fills the main level's trade tent: from a written
profile (the market built at level 1, wood in the balance) the leader walks
into the tent's collect zone and stops; the decoded save holds the tent's
fill, and the wood balance fell by exactly that. An offscreen shot of the
same run shows the filled pile on the counter, which a run without wood
does not. Python's standard library alone reads and writes the save and the PNGs.

usage: castle_trade_tent.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from castle_first_build import read_png, run, saved  # noqa: E402

MARKET_GUID = "5b8e2c71-9d34-4f0a-a6c2-3e7f1d9b4a58"  # Building_Market's MapGuid in scenes/game_level.json
WOOD = 25            # below the level-1 capacity of 60, so all of it goes in
FRAMES = 700
# The counter top with the wood pile (pixels from the top left of a 720 x 1280 shot).
PILE_BOX = (250, 570, 480, 625)


def write_profile(data_dir, template, wood):
    game = json.loads(json.dumps(template))
    level = game["LevelVo"]
    level["BuildingVo"][MARKET_GUID] = {"Level": 1, "IsDestroy": False, "ShouldTransfer": False}
    level["CheckStartCurrencies"] = True  # the level's starting resources were granted long ago
    game["LevelMainVo"] = level
    game["Currencies"] = {"Wood": wood, "Gold": 5}
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    text = json.dumps(game).encode("utf-8")
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(base64.b64encode(packer.compress(text) + packer.flush()))


def wood_pixels(path):
    """Pixels of the logs' bark in the pile's box; the counter's wood is darker."""
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    count = 0
    x0, y0, x1, y1 = PILE_BOX
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = rows[y][x * bpp:x * bpp + 3]
            if 145 <= r <= 170 and 95 <= g <= 118 and 50 <= b <= 72:
                count += 1
    return count


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    new_dir, filled_dir, empty_dir = (os.path.join(work, name) for name in ("new", "filled", "empty"))
    for folder in (new_dir, filled_dir, empty_dir):
        os.makedirs(folder)

    run(castle, new_dir, None, 300)  # a new profile, saved
    template = saved(new_dir)
    write_profile(filled_dir, template, WOOD)
    write_profile(empty_dir, template, 0)

    filled_shot = os.path.join(work, "filled.png")
    run(castle, filled_dir, "trade_tent.json", FRAMES, filled_shot)
    game = saved(filled_dir)
    fill = (game["LevelVo"]["TradeTentCollectedZoneAccumulated"].get(MARKET_GUID) or {}).get("Wood")
    assert fill is not None and fill > 0, game["LevelVo"]["TradeTentCollectedZoneAccumulated"]
    assert game["Currencies"]["Wood"] == WOOD - fill, (fill, game["Currencies"])
    assert game["LevelVo"]["BuildingVo"][MARKET_GUID]["Level"] == 1, game["LevelVo"]["BuildingVo"]

    empty_shot = os.path.join(work, "empty.png")
    run(castle, empty_dir, "trade_tent.json", FRAMES, empty_shot)
    assert not saved(empty_dir)["LevelVo"]["TradeTentCollectedZoneAccumulated"], "nothing to deliver"

    filled, empty = wood_pixels(filled_shot), wood_pixels(empty_shot)
    assert filled > empty + 400, f"the pile shows no logs: {filled} bark pixels with wood, {empty} without"

    shutil.rmtree(work, ignore_errors=True)
    print(f"castle trade tent: ok (fill {fill}, bark pixels {filled} against {empty})")


if __name__ == "__main__":
    main()
