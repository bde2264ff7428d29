"""A new profile's first mission through the shipped program: the leader
chops and builds the sawmill, which meets the chain's first goal; the goal
is reported once, and the save, decoded here, holds its reward pending or
collected. A second run on the same folder completes nothing again and keeps
the reward. Python's standard library alone reads the save.

usage: castle_first_mission.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_DONE = "[MissionsController] CompleteMissionSuccess number: 1;"
COMPLETION = "[MissionsController] CompleteMissionSuccess number:"


def run(castle, data_dir, script, frames):
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    command = [castle, "--headless", "--verbose", "--data-dir", data_dir, "--frames", str(frames)]
    if script:
        command += ["--input", os.path.join(HERE, script)]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "error lines:\n" + "\n".join(errors)
    return output.splitlines()


def saved(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)


def reward_kept(game):
    # Pending on the first row, or collected and the chain moved on.
    pending = game["MissionIndex"] == 0 and game["HasMissionActiveReward"] is True
    collected = game["MissionIndex"] >= 1
    return pending or collected


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "profile")
    os.makedirs(data_dir)

    first = run(castle, data_dir, "first_mission.json", 5200)
    done = [line for line in first if FIRST_DONE in line]
    assert len(done) == 1, f"expected one completion of the first goal, got {len(done)}"
    game = saved(data_dir)
    assert reward_kept(game), {key: game.get(key) for key in ("MissionIndex", "HasMissionActiveReward")}
    assert game["MissionProgress"]["MissionType"] in ("BuildBuilding_X", "EmptyMissionType"), game["MissionProgress"]

    second = run(castle, data_dir, None, 600)
    again = [line for line in second if COMPLETION in line]
    assert not again, "a second run completed again:\n" + "\n".join(again)
    after = saved(data_dir)
    assert reward_kept(after), {key: after.get(key) for key in ("MissionIndex", "HasMissionActiveReward")}
    assert after["MissionIndex"] == game["MissionIndex"], (game["MissionIndex"], after["MissionIndex"])
    print("first mission: completed once, reward kept across a second run")


if __name__ == "__main__":
    main()
