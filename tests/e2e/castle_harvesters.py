"""From a written profile with the Keep built, the shipped program's Keep
harvester cuts the grove's wood into the Keep's pile: the saved pile holds
it. An offscreen run that walks the leader over shows the harvester, its
stack and its storage-full marker. No error line is logged. The save and
the PNG are read by Python's standard library alone.

usage: castle_harvesters.py CASTLE WORK_DIR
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

KEEP_GUID = "fe1b1434-3b10-6980-550c-aef9618a9261"  # Building_Keep's MapGuid in scenes/game_level.json
# The castle, and the sawmill and quarry the Keep requires.
BUILT = [KEEP_GUID, "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913", "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258",
         "ce154f5f-c30b-387c-4a06-5f024c9e9735"]
HARVESTER_CAP = (192, 57, 43)  # the harvester template's cap, unlit from the front
MARKER = (229, 72, 59)  # the storage marker's badge


def write_profile(data_dir, built=BUILT):
    buildings = {guid: {"Level": 1, "IsDestroy": False, "ShouldTransfer": False} for guid in built}
    record = {"Version": 4, "BuildingVo": buildings}
    text = json.dumps({"LevelVo": record, "LevelMainVo": record}).encode("utf-8")
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(base64.b64encode(packer.compress(text) + packer.flush()))


def run(castle, data_dir, arguments, offscreen):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    if offscreen:
        env["SDL_VIDEODRIVER"] = "offscreen"
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--data-dir", data_dir] + arguments, env=env, capture_output=True, text=True,
                          timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)


def saved_level(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)["LevelVo"]


def longest_run(row, colour):
    best = current = 0
    for pixel in row:
        current = current + 1 if all(abs(a - b) <= 6 for a, b in zip(pixel, colour)) else 0
        best = max(best, current)
    return best


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)

    # One minute of play: the harvester fills the Keep's pile to its level-1 limit.
    write_profile(data_dir)
    run(castle, data_dir, ["--headless", "--frames", "3600"], offscreen=False)
    pile = saved_level(data_dir)["CollectionStockZone"].get(KEEP_GUID, [])
    assert len(pile) == 10, pile
    assert all(entry["Id"] == "Wood" for entry in pile), pile

    # The leader walks towards the Keep; the last frame shows its harvester beside the full pile.
    shot_dir = os.path.join(work, "shot")
    os.makedirs(shot_dir)
    write_profile(shot_dir)
    script = os.path.join(work, "walk.json")
    with open(script, "w") as file:
        json.dump({"frames": [{"frame": 600, "joystick": [0.82, 0.57]}, {"frame": 700, "joystick": [0, 0]},
                              {"frame": 1500, "joystick": [0, 0]}]}, file)
    shot = os.path.join(work, "harvester.png")
    run(castle, shot_dir, ["--input", script, "--frames", "1500", "--screenshot", shot], offscreen=True)
    width, height, rows = read_png(shot)
    cap = [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row)
           if all(abs(a - b) <= 6 for a, b in zip(pixel, HARVESTER_CAP))]
    assert len(cap) >= 150, f"the harvester is not in the frame ({len(cap)} cap pixels)"
    # The cap's top row: a stray edge pixel of the cap's colour elsewhere (a marker's rim) is not the cap.
    per_row = {}
    for _, y in cap:
        per_row[y] = per_row.get(y, 0) + 1
    top = min(y for y, count in per_row.items() if count >= 5)
    # The storage marker, a pill wider than the round full-pile badge beside it, floats over the cap.
    widest = max(longest_run(rows[y], MARKER) for y in range(max(0, top - 120), top))
    assert widest >= 120, f"no storage marker over the harvester (widest badge run {widest} px)"

    shutil.rmtree(work, ignore_errors=True)
    print("castle harvesters: ok")


if __name__ == "__main__":
    main()
