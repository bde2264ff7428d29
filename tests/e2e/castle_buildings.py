"""The shipped program on a new profile builds the castle at level 1 and saves
it; a second run on the same data folder keeps it. The save file is read
back by Python's standard library alone.

usage: castle_buildings.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

CASTLE_GUID = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"  # Building_Castle's MapGuid in scenes/game_level.json


def run(castle, data_dir):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--headless", "--frames", "200", "--data-dir", data_dir],
                          env=env, capture_output=True, text=True, timeout=120)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"


def buildings(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)["LevelVo"]["BuildingVo"]


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)  # empty

    run(castle, data_dir)
    saved = buildings(data_dir)
    assert CASTLE_GUID in saved, saved
    assert saved[CASTLE_GUID]["Level"] == 1, saved
    assert saved[CASTLE_GUID]["IsDestroy"] is False, saved

    run(castle, data_dir)
    again = buildings(data_dir)
    assert again.get(CASTLE_GUID) == saved[CASTLE_GUID], (saved, again)

    shutil.rmtree(work, ignore_errors=True)
    print("castle buildings: ok")


if __name__ == "__main__":
    main()
