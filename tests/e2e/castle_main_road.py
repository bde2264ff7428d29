"""The buildings' main road through the shipped program, on one data folder.

Run 1, a new profile: the leader chops, builds the sawmill, breaks stone,
pays the castle's upgrade (the castle rises through its expansion), the farm
it unlocks gets its camera visit and takes part of its price, and the run
ends; the pending save is flushed at quit. A second run of the same script
on another empty folder writes the same save. Run 2, on the first folder:
the levels and looks come back, the leader pays only the rest of the farm,
taps OK on the level-up screen its build opens, walks back, and the
offscreen shot of the last frame shows the castle's level-2 look.
Both runs exit 0 without an error line.

usage: castle_main_road.py CASTLE WORK_DIR
"""

import os
import shutil
import sys

from castle_first_build import read_png, run, saved

CASTLE_GUID = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"
SAWMILL_GUID = "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"
FARM_GUID = "2cd25a9b-a016-d3b0-4111-4593274f0bcd"
FARM_PRICE = {"Wood": 40, "Stone": 10}
NEW_PROFILE_LEVEL_PLAYER_VIRTUAL = 1
RUN_1_FRAMES = 12100
RUN_2_FRAMES = 4400
# The castle's level-2 front wall below the gate, with the leader back at his
# start (pixels from the top left of a 720 x 1280 shot); the keep's foot and
# grass at level 1. The wall's face is drawn in its own flat colour.
WALL_BOX = (305, 512, 490, 550)
WALL_COLOUR = (207, 198, 184)


def level(game, guid):
    building = game["LevelVo"]["BuildingVo"].get(guid)
    return building["Level"] if building else 0


def accumulated(game, guid):
    return (game["LevelVo"].get("BuildZoneAccumulated") or {}).get(guid)


def progress(game):
    """What a run must reproduce exactly: balances, levels, partial payments."""
    return (game["Currencies"], {guid: record["Level"] for guid, record in game["LevelVo"]["BuildingVo"].items()},
            game["LevelVo"].get("BuildZoneAccumulated"), game["LevelPlayerVirtual"])


def wall_pixels(path):
    """Pixels of the wall's light stone in the box in front of the castle."""
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    count = 0
    x0, y0, x1, y1 = WALL_BOX
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = rows[y][x * bpp:x * bpp + 3]
            if all(abs(value - wall) <= 3 for value, wall in zip((r, g, b), WALL_COLOUR)):
                count += 1
    return count


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    road, again, new = (os.path.join(work, name) for name in ("road", "again", "new"))
    for folder in (road, again, new):
        os.makedirs(folder)  # empty

    run(castle, road, "main_road_1.json", RUN_1_FRAMES)
    game = saved(road)
    assert level(game, CASTLE_GUID) == 2, game["LevelVo"]["BuildingVo"]
    assert level(game, SAWMILL_GUID) == 1, game["LevelVo"]["BuildingVo"]
    assert level(game, FARM_GUID) == 0, game["LevelVo"]["BuildingVo"]
    paid = accumulated(game, FARM_GUID)
    assert paid and all(0 <= paid.get(c, 0) <= FARM_PRICE[c] for c in FARM_PRICE), paid
    assert 0 < sum(paid.values()) < sum(FARM_PRICE.values()), ("a part of the farm's price", paid)
    assert game["LevelPlayerVirtual"] == NEW_PROFILE_LEVEL_PLAYER_VIRTUAL + 2, game["LevelPlayerVirtual"]
    assert all(amount >= 0 for amount in game["Currencies"].values()), game["Currencies"]
    rest = {c: FARM_PRICE[c] - paid.get(c, 0) for c in FARM_PRICE}
    before = dict(game["Currencies"])
    assert all(before[c] >= rest[c] for c in rest), ("the rest is affordable", before, rest)

    run(castle, again, "main_road_1.json", RUN_1_FRAMES)
    assert progress(saved(again)) == progress(game), ("the run is deterministic", progress(saved(again)))

    shot = os.path.join(work, "road.png")
    run(castle, road, "main_road_2.json", RUN_2_FRAMES, shot)
    game = saved(road)
    assert level(game, CASTLE_GUID) == 2, game["LevelVo"]["BuildingVo"]
    assert level(game, SAWMILL_GUID) == 1, game["LevelVo"]["BuildingVo"]
    assert level(game, FARM_GUID) == 1, game["LevelVo"]["BuildingVo"]
    assert accumulated(game, FARM_GUID) is None, game["LevelVo"]["BuildZoneAccumulated"]
    assert game["LevelPlayerVirtual"] == NEW_PROFILE_LEVEL_PLAYER_VIRTUAL + 3, game["LevelPlayerVirtual"]
    assert all(amount >= 0 for amount in game["Currencies"].values()), game["Currencies"]
    spent = {c: before[c] - game["Currencies"][c] for c in rest}
    assert all(spent[c] <= rest[c] for c in rest), ("only the rest is paid", spent, rest)
    # The same view on a new profile, whose castle stands at level 1.
    start_shot = os.path.join(work, "start.png")
    run(castle, new, None, 400, start_shot)
    wall, start_wall = wall_pixels(shot), wall_pixels(start_shot)
    assert wall > 3000 and start_wall < 300, ("the castle's level-2 wall", wall, start_wall)

    shutil.rmtree(work, ignore_errors=True)
    print("castle main road: ok")


if __name__ == "__main__":
    main()
