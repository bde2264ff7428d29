"""Both barracks of the main level, built in a save that Python writes in the
game's own file format with enough Gold, fill their squads in a headless run:
the decoded save lists the soldiers of both squads, the Gold is lower by
their prices, and the run logs no error line. An offscreen shot after the
leader walked east shows the barracks' squad of three standing in its slots.

usage: castle_barracks.py CASTLE CONTENT_DIR WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FRAMES = 1500  # 25 s at 1/60 s: the level's start, then three soldiers in each barracks
SHOT_FRAMES = 1800
GOLD = 200
# The barracks' squad ground once the leader stood east of the start (pixels of a 720 x 1280 shot).
SQUAD_BOX = (480, 555, 700, 640)


def guid_of(scene, name):
    for node in scene["objects"]:
        if node["name"] == name:
            for component in node.get("components", []):
                if component["type"] == "MapGuid":
                    return component["fields"]["_guid"]
    raise AssertionError(f"{name} has no guid in the main level")


def read_json(path):
    with open(path) as file:
        return json.load(file)


def price_of(content, template):
    definition = read_json(os.path.join(content, "Prefabs/Characters", template + ".json"))
    data_path = next(c["fields"]["characterData"] for c in definition["root"]["components"] if c["type"] == "CharacterView")
    fields = read_json(os.path.join(content, data_path + ".json"))["fields"]
    return data_path.rsplit("/", 1)[1], fields["price"]["amount"]


def encode_save(game):
    deflate = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION, zlib.DEFLATED, -15)
    text = json.dumps(game).encode("utf-8")
    return base64.b64encode(deflate.compress(text) + deflate.flush())


def read_save(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        return json.loads(zlib.decompress(base64.b64decode(file.read(), validate=True), -15))


def write_save(content, data_dir):
    os.makedirs(data_dir)
    scene = read_json(os.path.join(content, "scenes/game_level.json"))
    built = {guid_of(scene, name): {"Level": 1, "IsDestroy": False, "ShouldTransfer": transfer}
             for name, transfer in [("Building_Castle", False), ("Building_Quarry", False),
                                    ("Building_Barracks", True), ("Building_Camp", False)]}
    # A profile that has had its starting resources already.
    level = {"Version": 4, "BuildingVo": built, "CreatedCharacters": [], "CheckStartCurrencies": True}
    game = {"LevelPlayerVirtual": 1, "LaunchCount": 1, "LevelMainVo": level, "LevelVo": level,
            "Currencies": {"Gold": GOLD, "Wood": 10}}
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(encode_save(game))


def run(castle, data_dir, *extra):
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--data-dir", data_dir, *extra], env=env, capture_output=True, text=True,
                          timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "error lines:\n" + "\n".join(errors)


def squad_blue(path):
    """Pixels of the soldiers' blue coats in the squad's box."""
    sys.path.insert(0, HERE)
    from castle_first_build import read_png
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    x0, y0, x1, y1 = SQUAD_BOX
    count = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = rows[y][x * bpp:x * bpp + 3]
            count += 1 if b > 150 and b - r > 90 and b - g > 40 else 0
    return count


def main():
    castle, content, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    write_save(content, data_dir)
    run(castle, data_dir, "--headless", "--frames", str(FRAMES))

    # The advanced barracks' level-1 row and the plain barracks' soldier, three of each.
    swordsman, swordsman_price = price_of(content, "Swordsman")
    archer, archer_price = price_of(content, "Archer")
    saved = read_save(data_dir)
    created = saved["LevelVo"]["CreatedCharacters"]
    assert sorted(created) == sorted([swordsman] * 3 + [archer] * 3), created
    expected_gold = GOLD - 3 * swordsman_price - 3 * archer_price
    assert saved["Currencies"]["Gold"] == expected_gold, (saved["Currencies"], expected_gold)

    # Seen as a player sees it: a soldier covers about 1000 pixels of the box, nothing else there is blue.
    shot_dir = os.path.join(work, "shot")
    write_save(content, shot_dir)
    shot = os.path.join(work, "squad.png")
    run(castle, shot_dir, "--frames", str(SHOT_FRAMES), "--input", os.path.join(HERE, "barracks_walk.json"),
        "--screenshot", shot)
    blue = squad_blue(shot)
    assert blue > 2400, f"{blue} squad pixels in {SQUAD_BOX}: the squad of three is not standing there"

    shutil.rmtree(work, ignore_errors=True)
    print("castle barracks: ok")


if __name__ == "__main__":
    main()
