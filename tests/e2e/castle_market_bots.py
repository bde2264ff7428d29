"""From a written profile with the market economy built (the market, the
seller stall, the customers' house and both carriers' buildings), the shipped
program runs two minutes with no input: the decoded save holds the customers'
payments on the market's pile and the tent's fill, and no error line is
logged. An offscreen shot of the same profile shows the seller behind the
counter and the customers' payments on the pile beside it. Python's standard library alone
reads and writes the save and the PNG.

usage: castle_market_bots.py CASTLE WORK_DIR
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from castle_camera_visit import read_png  # noqa: E402
from castle_harvesters import run, saved_level, write_profile  # noqa: E402

MARKET_GUID = "5b8e2c71-9d34-4f0a-a6c2-3e7f1d9b4a58"  # Building_Market's MapGuid in scenes/game_level.json
# The castle, sawmill, quarry and farm, the stall, the house, the depot and the carthouse.
BUILT = [MARKET_GUID, "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913", "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258",
         "ce154f5f-c30b-387c-4a06-5f024c9e9735", "2cd25a9b-a016-d3b0-4111-4593274f0bcd",
         "bdd640fb-0667-1ad1-1c80-317fa3b1799d", "23b8c1e9-3924-56de-3eb1-3b9046685257",
         "bd9c66b3-ad3c-2d6d-1a3d-1fa7bc8960a9", "972a8469-1641-9f82-8b9d-2434e465e150"]
SELLER = (46, 158, 106)  # the seller template's coat, unlit from the front
COIN = (242, 194, 48)  # a gold piece's face
# Boxes of a 720 x 1280 shot (left, top, right, bottom): the counter under the awning, the gold pile beside it.
COUNTER_BOX = (150, 380, 300, 500)
GOLD_PILE_BOX = (300, 505, 360, 550)


def pixels_like(rows, colour, box):
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1)
            if all(abs(a - b) <= 6 for a, b in zip(rows[y][x], colour))]


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)

    # Two minutes of play without input: customers pay into the market's pile.
    write_profile(data_dir, BUILT)
    run(castle, data_dir, ["--headless", "--frames", "7200"], offscreen=False)
    level = saved_level(data_dir)
    pile = level["CollectionStockZone"].get(MARKET_GUID, [])
    assert len(pile) >= 10, pile
    assert all(entry["Id"] == "Gold" and entry["Amount"] >= 1 for entry in pile), pile
    fill = level["TradeTentCollectedZoneAccumulated"].get(MARKET_GUID)
    assert fill is not None and "Wood" in fill, level["TradeTentCollectedZoneAccumulated"]

    # The leader steps towards the market; half a minute in, the frame shows it at work.
    shot_dir = os.path.join(work, "shot")
    os.makedirs(shot_dir)
    write_profile(shot_dir, BUILT)
    script = os.path.join(work, "walk.json")
    with open(script, "w") as file:
        json.dump({"frames": [{"frame": 120, "joystick": [0.85, 0.5]}, {"frame": 260, "joystick": [0, 0]},
                              {"frame": 1800, "joystick": [0, 0]}]}, file)
    shot = os.path.join(work, "market.png")
    run(castle, shot_dir, ["--input", script, "--frames", "1800", "--screenshot", shot], offscreen=True)
    width, height, rows = read_png(shot)
    assert (width, height) == (720, 1280), (width, height)
    seller = pixels_like(rows, SELLER, COUNTER_BOX)
    assert len(seller) >= 80, f"no seller behind the counter ({len(seller)} coat pixels)"
    coins = pixels_like(rows, COIN, GOLD_PILE_BOX)
    assert len(coins) >= 60, f"the customers' payments are not on the pile ({len(coins)} coin pixels)"

    shutil.rmtree(work, ignore_errors=True)
    print("castle market bots: ok")


if __name__ == "__main__":
    main()
