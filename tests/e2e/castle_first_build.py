"""A new profile's first build through the shipped program: the leader walks
to the trees, chops, walks into the sawmill's build zone and pays; the save,
decoded here, holds the sawmill built. A run that leaves mid-payment keeps
the partial amount and the next run pays only the rest. Offscreen shots of
the start and of the built level show the built look where the site stood.
Python's standard library alone reads the save and the PNGs.

usage: castle_first_build.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAWMILL_GUID = "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"  # Building_Sawmill's MapGuid in scenes/game_level.json
NEW_PROFILE_LEVEL_PLAYER_VIRTUAL = 1
START_WOOD = 10    # the level's starting resources
SAWMILL_PRICE = 30
# The scripts walk and chop on exact frames once the level has started, so the
# chopped amount is the same on every run.
CHOPPED_WOOD = 45
PAID_BEFORE_LEAVING = 10  # one second in the zone, one piece each 0.1 s
# The sawmill on the start screen (pixels from the top left of a 720 x 1280 shot).
SAWMILL_BOX = (540, 450, 700, 610)


def run(castle, data_dir, script, frames, screenshot=None):
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    command = [castle, "--data-dir", data_dir, "--frames", str(frames)]
    if screenshot:
        command += ["--screenshot", screenshot]
    else:
        command += ["--headless"]
    if script:
        command += ["--input", os.path.join(HERE, script)]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "error lines:\n" + "\n".join(errors)


def saved(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)


def sawmill_level(game):
    building = game["LevelVo"]["BuildingVo"].get(SAWMILL_GUID)
    return building["Level"] if building else 0


def paid_into_sawmill(game):
    accumulated = game["LevelVo"].get("BuildZoneAccumulated") or {}
    return accumulated.get(SAWMILL_GUID)


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 6), (depth, colour, interlace)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def sawmill_colours(path):
    """Pixels of the built roof's green and of the site's sand in the sawmill's box."""
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    roof = sand = 0
    x0, y0, x1, y1 = SAWMILL_BOX
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = rows[y][x * bpp:x * bpp + 3]
            # The grass (124, 196, 106) is lighter and redder than the roof.
            if g - r > 60 and g - b > 80 and g < 200 and r < 120:
                roof += 1
            if r > 215 and g > 175 and 100 < b < 160:
                sand += 1
    return roof, sand


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    built_dir, partial_dir, new_dir = (os.path.join(work, name) for name in ("built", "partial", "new"))
    for folder in (built_dir, partial_dir, new_dir):
        os.makedirs(folder)  # empty

    # Chop, walk in, pay, build.
    run(castle, built_dir, "first_build.json", 5200)
    game = saved(built_dir)
    assert sawmill_level(game) == 1, game["LevelVo"]["BuildingVo"]
    assert paid_into_sawmill(game) is None, game["LevelVo"]["BuildZoneAccumulated"]
    assert game["LevelPlayerVirtual"] == NEW_PROFILE_LEVEL_PLAYER_VIRTUAL + 1, game["LevelPlayerVirtual"]
    assert game["Currencies"]["Wood"] == START_WOOD + CHOPPED_WOOD - SAWMILL_PRICE, game["Currencies"]

    # Leave after a second of paying; the next run pays only the rest.
    run(castle, partial_dir, "first_build_partial.json", 4800)
    game = saved(partial_dir)
    assert sawmill_level(game) == 0, game["LevelVo"]["BuildingVo"]
    assert paid_into_sawmill(game) == {"Wood": PAID_BEFORE_LEAVING}, paid_into_sawmill(game)
    assert game["Currencies"]["Wood"] == START_WOOD + CHOPPED_WOOD - PAID_BEFORE_LEAVING, game["Currencies"]
    run(castle, partial_dir, "first_build_resume.json", 3700)
    game = saved(partial_dir)
    assert sawmill_level(game) == 1, game["LevelVo"]["BuildingVo"]
    assert paid_into_sawmill(game) is None, game["LevelVo"]["BuildZoneAccumulated"]
    assert game["Currencies"]["Wood"] == START_WOOD + CHOPPED_WOOD - SAWMILL_PRICE, game["Currencies"]

    # Seen as a player sees it: the site on a new profile, the sawmill once built.
    site_shot, built_shot = os.path.join(work, "site.png"), os.path.join(work, "built.png")
    run(castle, new_dir, None, 150, site_shot)
    run(castle, built_dir, None, 150, built_shot)
    site_roof, site_sand = sawmill_colours(site_shot)
    built_roof, built_sand = sawmill_colours(built_shot)
    assert site_sand > 3000 and site_roof < 500, ("site", site_roof, site_sand)
    assert built_roof > 3000 and built_sand < 1000, ("built", built_roof, built_sand)

    shutil.rmtree(work, ignore_errors=True)
    print("castle first build: ok")


if __name__ == "__main__":
    main()
