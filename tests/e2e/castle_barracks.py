"""Both barracks of the main level, built in a save that Python writes in the
game's own file format with enough Gold, fill their squads in a headless run:
the decoded save lists the soldiers of both squads, the Gold is lower by
their prices, and the run logs no error line.

usage: castle_barracks.py CASTLE CONTENT_DIR WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

FRAMES = 1500  # 25 s at 1/60 s: the level's start, then three soldiers in each barracks
GOLD = 200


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


def main():
    castle, content, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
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

    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--headless", "--frames", str(FRAMES), "--data-dir", data_dir],
                          env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "error lines:\n" + "\n".join(errors)

    # The advanced barracks' level-1 row and the plain barracks' soldier, three of each.
    swordsman, swordsman_price = price_of(content, "Swordsman")
    archer, archer_price = price_of(content, "Archer")
    saved = read_save(data_dir)
    created = saved["LevelVo"]["CreatedCharacters"]
    assert sorted(created) == sorted([swordsman] * 3 + [archer] * 3), created
    expected_gold = GOLD - 3 * swordsman_price - 3 * archer_price
    assert saved["Currencies"]["Gold"] == expected_gold, (saved["Currencies"], expected_gold)

    shutil.rmtree(work, ignore_errors=True)
    print("castle barracks: ok")


if __name__ == "__main__":
    main()
