"""Cold headless start of castle to the main level's first frame, timed as a
whole process over several runs, each on a fresh data folder.

usage: startup_bench.py CASTLE [--runs N] [--frames N] [--syscalls]

The boot scene reads the main level in frame 3 and builds its scope in
frame 6, so the default of 6 frames ends on the main level's first frame.
--syscalls adds one run under `strace -c -f` and prints its file syscalls.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Logged by the main level's scope when it is built (not by the boot scene).
LEVEL_MARKER = "[GameEcsInstaller] InstallBindings"
FILE_SYSCALLS = ("readlink", "newfstatat", "statx", "openat", "getdents64")


def environment():
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    env.pop("DISPLAY", None)
    return env


def command(castle, frames, data_dir, verbose=False):
    args = [castle, "--headless", "--frames", str(frames), "--data-dir", data_dir]
    return args + ["--verbose"] if verbose else args


def run_once(castle, frames, verbose=False, prefix=()):
    data_dir = tempfile.mkdtemp(prefix="castle_startup_")
    try:
        start = time.perf_counter()
        done = subprocess.run(list(prefix) + command(castle, frames, data_dir, verbose), env=environment(),
                              capture_output=True, text=True, timeout=120)
        elapsed = time.perf_counter() - start
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    if done.returncode != 0:
        sys.exit(f"castle exited {done.returncode}:\n{done.stdout}{done.stderr}")
    return elapsed, done.stdout + done.stderr


def print_syscalls(castle, frames):
    if shutil.which("strace") is None:
        print("strace not found; no syscall counts")
        return
    _, output = run_once(castle, frames, prefix=("strace", "-c", "-f"))
    print("file syscalls of one run (calls, errors):")
    for line in output.splitlines():
        fields = line.split()
        if fields and fields[-1] in FILE_SYSCALLS:
            errors = fields[4] if len(fields) == 6 else "0"
            print(f"  {fields[-1]:<12} {fields[3]:>7} {errors:>7}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("castle")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--frames", type=int, default=6)
    parser.add_argument("--syscalls", action="store_true")
    options = parser.parse_args()

    _, output = run_once(options.castle, options.frames, verbose=True)
    if LEVEL_MARKER not in output:
        sys.exit(f"the main level did not start within {options.frames} frames")
    run_once(options.castle, options.frames)  # warms the page cache
    times = sorted(run_once(options.castle, options.frames)[0] * 1000.0 for _ in range(options.runs))
    print(f"cold start to frame {options.frames}, {options.runs} runs: median {statistics.median(times):.1f} ms, "
          f"min {times[0]:.1f} ms, max {times[-1]:.1f} ms")
    if options.syscalls:
        print_syscalls(options.castle, options.frames)


if __name__ == "__main__":
    main()
