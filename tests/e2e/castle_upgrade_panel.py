"""The real program over a profile Python writes in the game's own format:
the basic barracks at level 1 beside a level-2 castle, with the Wood and
Gold of its next level. A headless run walks the leader into the barracks'
upgrade zone and taps the production panel's paid button at its point on a
720 x 1280 screen: the decoded save has the barracks at level 2 and its price
spent once. An offscreen windowed run of the same script shows the panel,
found by its green paid button and its cream card; windowed runs in English
and in Japanese over a profile with a castle level waiting show the level-up
screen, found by its blue badge and its red ribbon.

usage: castle_upgrade_panel.py CASTLE CONTENT_DIR WORK_DIR
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from castle_barracks import encode_save, guid_of, price_of, read_json, read_save, run  # noqa: E402
from castle_first_build import read_png  # noqa: E402

GOLD = 200
WOOD = 40
WALK_START, WALK_TURN, WALK_END, TAP = 900, 1020, 1050, 1110
FRAMES = 1200
LEVEL_UP_FRAMES = 1100  # the level's start, then the waiting level shown two seconds after the load
# The paid button's centre: the panel's card sits 260 above the bottom of the
# 1080 x 1920 reference canvas, its buttons row 30 above the card's bottom, the
# button 215 left of the centre; scaled by 720 / 1080 (origin bottom-left).
SCALE = 720 / 1080
PAID = (round((540 - 215) * SCALE), round((260 + 30 + 75) * SCALE))


def script(path):
    # West past the rocks, then down onto the zone in front of the barracks.
    frames = [{"frame": WALK_START, "joystick": [-0.935, -0.354]},
              {"frame": WALK_TURN, "joystick": [-0.66, -0.75]},
              {"frame": WALK_END, "joystick": [0, 0]},
              {"frame": TAP, "tap": list(PAID)}]
    with open(path, "w") as file:
        json.dump({"frames": frames}, file)


def camp_price(content):
    rows = read_json(os.path.join(content, "Json/BuildingsUpgradeData.json"))
    camp = next(row for row in rows if row["Id"] == "CampUpgradeData")
    return {price["Id"]: price["Amount"] for price in camp["ResourceLevels"]["1"]["UpgradePrices"]}


def write_save(content, data_dir, waiting_levels=()):
    os.makedirs(data_dir)
    scene = read_json(os.path.join(content, "scenes/game_level.json"))
    levels = {"Building_Castle": 2, "Building_Camp": 1}
    built = {guid_of(scene, name): {"Level": level, "IsDestroy": False, "ShouldTransfer": False}
             for name, level in levels.items()}
    level = {"Version": 4, "BuildingVo": built, "CreatedCharacters": [], "CheckStartCurrencies": True}
    game = {"LevelPlayerVirtual": 1, "LaunchCount": 1, "LevelMainVo": level, "LevelVo": level,
            "Currencies": {"Gold": GOLD, "Wood": WOOD}, "LevelUpRaw": list(waiting_levels)}
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(encode_save(game))


def pixel(path, x, y):
    width, height, bpp, rows = read_png(path)
    assert (width, height) == (720, 1280), (width, height)
    return tuple(rows[height - 1 - y][x * bpp:x * bpp + 3])


def level_up_seen(castle, content, work, lang):
    """The badge's blue rim and the ribbon's red where the screen lays them out."""
    data_dir = os.path.join(work, "levelup_" + lang)
    write_save(content, data_dir, waiting_levels=[2])
    shot = os.path.join(work, f"level_up_{lang}.png")
    os.environ["LANG"] = lang
    run(castle, data_dir, "--frames", str(LEVEL_UP_FRAMES), "--screenshot", shot)
    # The badge 330 above the centre with a rim from 150 to 170; the ribbon 100 above it.
    badge = pixel(shot, 360, round(640 + (330 + 160) * SCALE))
    ribbon = pixel(shot, 360 - round(250 * SCALE), round(640 + 100 * SCALE))
    assert badge[2] > 170 and badge[2] - badge[0] > 100, f"{lang}: no blue badge {badge}"
    assert ribbon[0] > 170 and ribbon[0] - ribbon[2] > 100, f"{lang}: no red ribbon {ribbon}"
    return shot


def main():
    castle, content, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    walk = os.path.join(work, "walk.json")
    script(walk)

    data_dir = os.path.join(work, "data")
    write_save(content, data_dir)
    run(castle, data_dir, "--headless", "--input", walk, "--frames", str(FRAMES))
    saved = read_save(data_dir)
    scene = read_json(os.path.join(content, "scenes/game_level.json"))
    camp = saved["LevelVo"]["BuildingVo"][guid_of(scene, "Building_Camp")]
    assert camp["Level"] == 2, camp
    price = camp_price(content)
    archer, archer_price = price_of(content, "Archer")
    archers = saved["LevelVo"]["CreatedCharacters"].count(archer)
    assert saved["Currencies"]["Wood"] == WOOD - price["Wood"], saved["Currencies"]
    assert saved["Currencies"]["Gold"] == GOLD - price["Gold"] - archers * archer_price, (saved["Currencies"], archers)

    # Seen as a player sees it, the frame before the tap.
    shot_dir = os.path.join(work, "shot")
    write_save(content, shot_dir)
    shot = os.path.join(work, "production_panel.png")
    run(castle, shot_dir, "--input", walk, "--frames", str(TAP - 1), "--screenshot", shot)
    x, y = PAID
    green, cream = pixel(shot, x + 100, y), pixel(shot, 360, y + 120)
    assert green[1] > 150 and green[1] - green[0] > 60 and green[1] - green[2] > 60, f"no paid green: {green}"
    assert min(cream) > 180 and cream[0] > cream[2], f"no cream card: {cream}"
    shots = [shot] + [level_up_seen(castle, content, work, lang) for lang in ("en_US.UTF-8", "ja_JP.UTF-8")]
    keep = os.environ.get("CASTLE_KEEP_SHOTS")
    if keep:
        for kept in shots:
            shutil.copy(kept, keep)
    shutil.rmtree(work, ignore_errors=True)
    print("castle upgrade panel: ok")


if __name__ == "__main__":
    main()
