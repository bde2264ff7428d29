"""The shipped program with --debug: three taps in one frame open the
developer console, a tap picks its resources tab and one more grants 500 of
every ordinary currency, which the save then holds. The same script without
--debug finds no console and changes no balance. The save is read by Python
alone.

usage: castle_debug_console.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

FRAMES = "760"
# Screen pixels of a 720 x 1280 headless frame, origin bottom-left: the
# console's layout on its 1080 x 1920 canvas, scaled by 2/3.
TABS_RESOURCES = [415, 1126]
BUTTON_ADD_500 = [191, 793]
SCRIPT = {"frames": [
    {"frame": 600, "tap": [300, 600]},
    {"frame": 600, "tap": [360, 600]},
    {"frame": 600, "tap": [420, 600]},
    {"frame": 640, "tap": TABS_RESOURCES},
    {"frame": 680, "tap": BUTTON_ADD_500},
]}
# Currencies the grant leaves alone: experience and tickets.
NOT_GRANTED = {"Xp", "BallistaXp", "Ticket"}


def run(castle, work, name, debug):
    data_dir = os.path.join(work, name)
    os.makedirs(data_dir)
    script = os.path.join(work, "script.json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    env.pop("DISPLAY", None)
    args = [castle, "--headless", "--data-dir", data_dir, "--input", script, "--frames", FRAMES]
    if debug:
        args.insert(1, "--debug")
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"{name} exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "\n".join(errors)
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)["Currencies"], output


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "script.json"), "w", encoding="utf-8") as file:
        json.dump(SCRIPT, file)

    release, release_log = run(castle, work, "release", debug=False)
    debug, debug_log = run(castle, work, "debug", debug=True)

    assert "UiDebugConsoleViewPresenter" not in release_log
    ordinary = [name for name in release if name not in NOT_GRANTED]
    assert ordinary, release
    for name, amount in release.items():
        expected = amount + (500 if name in ordinary else 0)
        assert debug.get(name) == expected, (name, release, debug, debug_log[-3000:])


if __name__ == "__main__":
    main()
