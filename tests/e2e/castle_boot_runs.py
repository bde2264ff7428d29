"""Whole-program boot runs of castle on one data folder, with the save file
read back by Python's standard library alone.

usage: castle_boot_runs.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib


def run(castle, data_dir):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--headless", "--frames", "200", "--data-dir", data_dir],
                          env=env, capture_output=True, text=True, timeout=120)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    return output


def read_save(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        raw = file.read()
    assert raw.isascii() and not raw.endswith(b"\n"), "the file is bare ASCII Base64"
    text = zlib.decompress(base64.b64decode(raw, validate=True), -15).decode("utf-8")
    return json.loads(text)


def assert_no_unit_records(record):
    # Nobody dies or is recruited in an idle boot: the level records of units stay empty.
    for key in ("SceneCharactersDestroyed", "CreatedCharacters"):
        assert not record["LevelVo"].get(key), (key, record["LevelVo"].get(key))


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")  # missing: the first save creates it

    run(castle, data_dir)
    record = read_save(data_dir)
    assert next(iter(record)) == "ApplicationVersion", list(record)[:3]
    assert record["LaunchCount"] == 1, record["LaunchCount"]
    assert record["LevelPlayerVirtual"] == 1, record["LevelPlayerVirtual"]
    assert record["LevelVo"] == record["LevelMainVo"], "the main level's record is written twice"
    assert sorted(os.listdir(data_dir)).count("gamedata") == 1
    assert_no_unit_records(record)

    run(castle, data_dir)
    record = read_save(data_dir)
    assert record["LaunchCount"] == 2
    assert_no_unit_records(record)

    damaged = b"this is not a save file"
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(damaged)
    output = run(castle, data_dir)
    assert "[GameDataController] LoadLocalData() error responseCode = 2" in output, output
    aside = [name for name in os.listdir(data_dir) if name.startswith("gamedata.damaged-")]
    assert len(aside) == 1, os.listdir(data_dir)
    with open(os.path.join(data_dir, aside[0]), "rb") as file:
        assert file.read() == damaged, "the damaged file is kept unchanged"
    assert aside[0] in output, output
    assert read_save(data_dir)["LaunchCount"] == 1, "a new profile started"

    shutil.rmtree(work, ignore_errors=True)
    print("castle boot runs: ok")


if __name__ == "__main__":
    main()
