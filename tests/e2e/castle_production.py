"""From a profile whose sawmill, farm and quarry stand at level 1, the shipped
program fills the producers' piles and saves them item by item; the
offscreen shot of that run shows the wood and meat piles where the level
lays them. A second run walks the leader into the sawmill's collect zone:
Wood rises by the saved pile's sum and the pile's entry empties. The save
and the PNG are read by Python's standard library alone.

usage: castle_production.py CASTLE INPUT WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from castle_camera_visit import read_png  # noqa: E402

# MapGuids of scenes/game_level.json.
CASTLE = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"
SAWMILL = "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"
QUARRY = "ce154f5f-c30b-387c-4a06-5f024c9e9735"
FARM = "2cd25a9b-a016-d3b0-4111-4593274f0bcd"
FILL_FRAMES = 60 + 30 * 60  # loading, then 30 s of game time at the fixed step
# Where the default camera shows each pile in a 720 x 1280 frame, and its items' colours.
WOOD_PILE = ((440, 630, 560, 680), [(156, 107, 60), (217, 178, 124)])
MEAT_PILE = ((160, 1150, 320, 1220), [(200, 85, 61), (243, 234, 216)])


def run(castle, data_dir, frames, extra=(), offscreen=False):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    args = [castle, "--frames", str(frames), "--data-dir", data_dir, *extra]
    if offscreen:
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        args.insert(1, "--headless")
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)


def load(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        return json.loads(zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8"))


def store(data_dir, data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    raw = packer.compress(json.dumps(data).encode("utf-8")) + packer.flush()
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(base64.b64encode(raw))


def share_of(rows, box, colours):
    left, top, right, bottom = box
    pixels = [rows[y][x] for y in range(top, bottom) for x in range(left, right)]
    hits = [p for p in pixels if any(all(abs(a - b) <= 12 for a, b in zip(p, c)) for c in colours)]
    return len(hits) / len(pixels)


def main():
    castle, walk, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    shot = os.path.join(work, "piles.png")

    run(castle, data_dir, 30)  # a new profile
    profile = load(data_dir)
    for key in ("LevelVo", "LevelMainVo"):
        for guid in (CASTLE, SAWMILL, QUARRY, FARM):
            profile[key]["BuildingVo"][guid] = {"Level": 1, "IsDestroy": False, "ShouldTransfer": guid == CASTLE}
    store(data_dir, profile)

    # The no-ads offer may open over the level by then; a tap on its
    # close button clears the view of the piles.
    closing = os.path.join(os.path.dirname(os.path.abspath(__file__)), "production_shot.json")
    run(castle, data_dir, FILL_FRAMES, ["--screenshot", shot, "--input", closing], offscreen=True)
    piles = load(data_dir)["LevelVo"]["CollectionStockZone"]
    for guid, currency in ((SAWMILL, "Wood"), (FARM, "Meat")):
        entries = piles.get(guid, [])
        assert len(entries) == 10, f"{currency} pile not full within 30 s: {entries}"
        assert all(e["Id"] == currency for e in entries), entries
    assert not piles.get(QUARRY), "a converter without inputs makes nothing"
    width, height, rows = read_png(shot)
    assert (width, height) == (720, 1280), (width, height)
    for name, (box, colours) in (("wood", WOOD_PILE), ("meat", MEAT_PILE)):
        share = share_of(rows, box, colours)
        assert share >= 0.15, f"the {name} pile is not in the shot: {share:.0%} of its box (kept in {work})"

    before = load(data_dir)
    wood_before = before["Currencies"]["Wood"]
    pile_sum = sum(e["Amount"] for e in before["LevelVo"]["CollectionStockZone"][SAWMILL])
    run(castle, data_dir, 460, ["--input", walk])  # the walk waits out the level intro
    after = load(data_dir)
    assert after["Currencies"]["Wood"] == wood_before + pile_sum, (wood_before, pile_sum, after["Currencies"])
    assert after["LevelVo"]["CollectionStockZone"][SAWMILL] == [], after["LevelVo"]["CollectionStockZone"]
    assert len(after["LevelVo"]["CollectionStockZone"][FARM]) == 10, "the farm's pile stays"

    shutil.rmtree(work, ignore_errors=True)
    print("castle production: ok")


if __name__ == "__main__":
    main()
