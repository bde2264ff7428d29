"""A new profile plays the first build; the building it unlocks earns a
camera visit. The run ends while the camera rests at that building, and the
offscreen screenshot of the last frame shows the building's site at the
frame's centre. The log has no error line. The PNG is read by Python's
standard library alone.

usage: castle_camera_visit.py CASTLE INPUT FRAMES R,G,B[;R,G,B...] WORK_DIR

The colours are those of the visited site (its foundation, its zone's
floor); at least a fifth of a square around the frame's centre shows them.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib


def run(castle, script, frames, data_dir, shot):
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    # Drawn in an offscreen window: a scripted run keeps the fixed step, so
    # frame N is the same as in a headless run.
    done = subprocess.run([castle, "--data-dir", data_dir, "--input", script, "--frames", str(frames),
                           "--screenshot", shot], env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)
    assert os.path.exists(shot), f"no screenshot:\n{output}"


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    offset, idat, header = 8, b"", None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    assert depth == 8 and colour in (2, 6), f"unexpected PNG format {depth}/{colour}"
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), left), (abs(guess - up), up), (abs(guess - corner), corner),
                           key=lambda pair: pair[0])
                line[x] = (line[x] + near[1]) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, step)])
        previous = line
    return width, height, rows


def main():
    castle, script, frames, colours, work = sys.argv[1:6]
    expected = [tuple(int(part) for part in colour.split(",")) for colour in colours.split(";")]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    shot = os.path.join(work, "visit.png")
    run(castle, script, int(frames), data_dir, shot)

    width, height, rows = read_png(shot)
    half = width // 7
    square = [rows[y][x] for y in range(height // 2 - half, height // 2 + half)
              for x in range(width // 2 - half, width // 2 + half)]
    site = [pixel for pixel in square if any(all(abs(a - b) <= 10 for a, b in zip(pixel, colour))
                                             for colour in expected)]
    share = len(site) / len(square)
    assert share >= 0.2, f"the frame's centre does not show the visited site: {share:.0%} of it (shot kept in {work})"

    shutil.rmtree(work, ignore_errors=True)
    print("castle camera visit: ok")


if __name__ == "__main__":
    main()
