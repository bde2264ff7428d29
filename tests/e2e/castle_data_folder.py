"""Whole-program runs of castle over a data folder holding what another
program, a crash or a hostile tester may leave there. Every run must end
within its frame budget with exit code 0, keep every file it cannot read
under a name of its own, and leave a save that Python's standard library
decodes.

usage: castle_data_folder.py CASTLE WORK_DIR
"""

import base64
import glob
import json
import os
import shutil
import signal
import stat
import subprocess
import sys
import time
import zlib

FRAMES = "200"
TIMEOUT = 60  # seconds; a blocking open of a named pipe would never end
STATE = "vexolt_state.json"
OVERRIDE = "vexolt_game_config.json"


def env():
    values = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    values.pop("DISPLAY", None)
    return values


def run(castle, data_dir, *extra, expect_rc=0):
    done = subprocess.run([castle, "--headless", "--frames", FRAMES, "--data-dir", data_dir, *extra],
                          env=env(), capture_output=True, text=True, timeout=TIMEOUT)
    output = done.stdout + done.stderr
    assert done.returncode == expect_rc, f"castle exited {done.returncode}:\n{output}"
    return output


def encode_save(text):
    deflate = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION, zlib.DEFLATED, -15)
    return base64.b64encode(deflate.compress(text) + deflate.flush())


def read_save(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        return json.loads(zlib.decompress(base64.b64decode(file.read(), validate=True), -15))


def write(path, data):
    with open(path, "wb") as file:
        file.write(data if isinstance(data, bytes) else data.encode())


def read(path):
    with open(path, "rb") as file:
        return file.read()


def aside(data_dir, name):
    return sorted(glob.glob(os.path.join(data_dir, name + ".damaged-*")) +
                  glob.glob(os.path.join(data_dir, name + ".bad-*")))


class Folders:
    def __init__(self, work):
        self.work = work
        self.count = 0

    def fresh(self):
        self.count += 1
        path = os.path.join(self.work, f"data-{self.count}")
        os.makedirs(path)
        return path


def saturated_launch_count(castle, folders):
    data = folders.fresh()
    write(os.path.join(data, "gamedata"), encode_save(b'{"LaunchCount":2147483647}'))
    output = run(castle, data, "--verbose")
    assert output.count("[SavedCounter] LaunchCount") == 1, output
    assert read_save(data)["LaunchCount"] == 2147483647
    run(castle, data)
    assert read_save(data)["LaunchCount"] == 2147483647


def named_pipes(castle, folders):
    for name in ("gamedata", "prefs.json", STATE, OVERRIDE):
        data = folders.fresh()
        os.mkfifo(os.path.join(data, name))
        output = run(castle, data)
        kept = aside(data, name)
        assert len(kept) == 1 and stat.S_ISFIFO(os.stat(kept[0]).st_mode), (name, os.listdir(data))
        assert "not a regular file" in output, (name, output)
        path = os.path.join(data, name)
        assert not os.path.exists(path) or stat.S_ISREG(os.stat(path).st_mode), name
    assert read_save(data)["LaunchCount"] == 1


def damaged_preferences_in_a_row(castle, folders):
    data = folders.fresh()
    texts = [b"{ first", b"[2]", b"third"]
    for text in texts:
        write(os.path.join(data, "prefs.json"), text)
        run(castle, data)
    assert sorted(read(path) for path in aside(data, "prefs.json")) == sorted(texts), os.listdir(data)


def state_with_one_bad_field(castle, folders):
    data = folders.fresh()
    write(os.path.join(data, STATE), '{"language": "Klingon", "premium": true, "gdprConsentRevoked": true}')
    run(castle, data)
    state = json.loads(read(os.path.join(data, STATE)))
    assert state["premium"] is True and state["gdprConsentRevoked"] is True, state
    assert not aside(data, STATE), os.listdir(data)


def out_of_range_preferences(castle, folders):
    data = folders.fresh()
    write(os.path.join(data, "prefs.json"), '{"Big": {"int": 99999999999}, "Huge": {"float": 1e39}}')
    output = run(castle, data, "--verbose")
    assert "'Big'" in output and "'Huge'" in output, output
    prefs = json.loads(read(os.path.join(data, "prefs.json")))
    assert prefs["Big"] == {"int": 99999999999} and prefs["Huge"] == {"float": 1e39}, prefs


def hangup_writes_the_pending_save(castle, folders):
    data = folders.fresh()
    write(os.path.join(data, "gamedata"), encode_save(b'{"LaunchCount":5}'))
    # A window paces its frames, so the save's ten-frame delay lasts long
    # enough to send the signal inside it: the level's pools are made in the
    # frame that asks for the save.
    # Mesa's driver leaves a leak report nothing can suppress.
    window_env = dict(env(), ASAN_OPTIONS="detect_leaks=0")
    process = subprocess.Popen([castle, "--frames", "100000", "--verbose", "--data-dir", data], env=window_env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    try:
        for line in process.stdout:
            lines.append(line)
            if "[PoolController] add pool for Xp" in line:
                process.send_signal(signal.SIGHUP)
                break
        rest, _ = process.communicate(timeout=TIMEOUT)
    finally:
        if process.poll() is None:
            process.kill()
    output = "".join(lines) + rest
    assert process.returncode == 0, f"castle exited {process.returncode}:\n{output}"
    assert read_save(data)["LaunchCount"] == 6, "the pending save was not written"


def over_limit_save(castle, folders):
    data = folders.fresh()
    write(os.path.join(data, "gamedata"), encode_save(b" " * (64 * 1024 * 1024 + 1)))
    output = run(castle, data)
    assert "inflates to more than 64 MB" in output, output
    assert len(aside(data, "gamedata")) == 1, os.listdir(data)
    assert read_save(data)["LaunchCount"] == 1, "a new profile started"
    output = run(castle, data)
    assert "LoadLocalData() error" not in output, output
    assert read_save(data)["LaunchCount"] == 2


def stale_temporary_files(castle, folders):
    data = folders.fresh()
    for name in ("gamedata", STATE, "prefs.json"):
        write(os.path.join(data, name + ".tmp"), "cut short by a kill")
    run(castle, data)
    assert not glob.glob(os.path.join(data, "*.tmp")), os.listdir(data)


def load_duration_of_a_large_save(castle, folders):
    data = folders.fresh()
    ids = ",".join(f'"purchase-{index:06d}"' for index in range(100000))
    write(os.path.join(data, "gamedata"), encode_save(f'{{"LaunchCount":1,"PurchaseTransactionsId":[{ids}]}}'.encode()))
    output = run(castle, data, "--verbose")
    marker = "durationTime = "
    line = next(line for line in output.splitlines() if marker in line)
    assert float(line.split(marker)[1]) > 0, line


def folder_in_place_of_the_save(castle, folders):
    data = folders.fresh()
    os.makedirs(os.path.join(data, "gamedata", "inner"))
    output = run(castle, data)
    assert "not a regular file" in output and "deflate" not in output, output
    assert len(aside(data, "gamedata")) == 1


def dangling_data_folder(castle, folders):
    link = os.path.join(folders.work, "dangling")
    os.symlink(os.path.join(folders.work, "nowhere"), link)
    output = run(castle, link, expect_rc=1)
    assert "symbolic link to nothing" in output, output


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    folders = Folders(work)
    cases = [saturated_launch_count, named_pipes, damaged_preferences_in_a_row, state_with_one_bad_field,
             out_of_range_preferences, hangup_writes_the_pending_save, over_limit_save, stale_temporary_files,
             load_duration_of_a_large_save, folder_in_place_of_the_save, dangling_data_folder]
    for case in cases:
        started = time.monotonic()
        case(castle, folders)
        print(f"{case.__name__}: ok ({time.monotonic() - started:.1f} s)")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
