"""The trip to the first island as the player runs it in the shipped program:
a save that Python writes in the game's own file format holds the castle and
the advanced barracks at level 1 and Gold for its squad; the replayed
joystick and taps fill the squad, travel, start the battle, park the leader,
capture the castle and close the result screen. The decoded save is back on
the main level at index 1 with 3 stars under index 0, and each reward
currency holds its balance on the island plus the 3-star reward plus what the
battle took; no run logs an error line.

travel.json is the input the in-process trip plays (test_e2e_travel); to
write it again after a change of the trip or of the islands, run that test
with CASTLE_WRITE_TRAVEL_SCRIPT=tests/e2e/travel.json.

usage: castle_travel.py CASTLE CONTENT_DIR SCRIPT WORK_DIR
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from castle_barracks import encode_save, guid_of, read_json, read_save, run  # noqa: E402

GOLD = 200
ISLAND = "island_1"


def write_save(content, data_dir):
    os.makedirs(data_dir)
    scene = read_json(os.path.join(content, "scenes/game_level.json"))
    built = {guid_of(scene, name): {"Level": 1, "IsDestroy": False, "ShouldTransfer": transfer}
             for name, transfer in [("Building_Castle", False), ("Building_Barracks", True)]}
    level = {"Version": 4, "BuildingVo": built, "CreatedCharacters": [], "CheckStartCurrencies": True}
    game = {"LevelPlayerVirtual": 1, "LaunchCount": 1, "LastLevelIndex": 0, "LevelMainVo": level, "LevelVo": level,
            "Currencies": {"Gold": GOLD}}
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(encode_save(game))


def presses(script):
    """The first frame of each button press: a press taps one point on consecutive frames until it clicks."""
    taps = [(entry["frame"], entry["tap"]) for entry in script["frames"] if "tap" in entry]
    return [frame for i, (frame, point) in enumerate(taps)
            if i == 0 or frame - taps[i - 1][0] > 1 or point != taps[i - 1][1]]


def three_star_reward(content):
    row = next(r for r in read_json(os.path.join(content, "Json/IslandsData.json")) if r["IslandScene"] == ISLAND)
    reward = {}
    for slot in (1, 2, 3):
        currency, amount = row[f"RewardCurrency{slot}"], row[f"RC{slot}_Stars_3"]
        if currency and amount > 0:
            reward[currency] = amount
    return reward


def island_takings(content):
    """What the island's enemy buildings give on their fall (all fall for 3 stars), and the pay per enemy killed."""
    scene = read_json(os.path.join(content, f"scenes/{ISLAND}.json"))
    takings = {}
    guards = 0
    for node in scene["objects"]:
        for component in node.get("components", []):
            if component["type"] == "OcBuildingTarget":
                for amount in component["fields"].get("addCurrencyOnDestroy", []):
                    takings[amount["id"]] = takings.get(amount["id"], 0) + amount["amount"]
        guards += sum(1 for child in node.get("children", []) if child.get("template", "").endswith("/EnemySwordsman"))
    enemy = next(row for row in read_json(os.path.join(content, "Json/CharactersData.json"))
                 if row["CharacterID"] == "EnemySwordsman")
    return takings, guards, enemy["RewOnDeathCur"], enemy["RewOnDeathValue"]


def main():
    castle, content, script_path, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    with open(script_path) as file:
        script = json.load(file)
    last = max(entry["frame"] for entry in script["frames"])
    travel, attack, battle, close = presses(script)
    assert travel < attack < battle < close, presses(script)

    # The balances on the island, saved as it starts: before the battle, after what the trip spent.
    island_dir = os.path.join(work, "island")
    write_save(content, island_dir)
    run(castle, island_dir, "--headless", "--input", script_path, "--frames", str(battle))
    on_island = read_save(island_dir)
    assert on_island["ArmyTransfer"][0]["Characters"] == ["Swordsman"] * 3, on_island.get("ArmyTransfer")
    before = on_island["Currencies"]

    trip_dir = os.path.join(work, "trip")
    write_save(content, trip_dir)
    # The script ends where the in-process trip saw the main level back, before its barracks buys again.
    run(castle, trip_dir, "--headless", "--input", script_path, "--frames", str(last))
    saved = read_save(trip_dir)
    assert saved["LastLevelIndex"] == 1, saved.get("LastLevelIndex")
    assert saved.get("CompleteLevelStarsCount") == {"0": 3}, saved.get("CompleteLevelStarsCount")

    # Each reward currency: its balance on the island, the 3-star reward, and the battle's tally: every
    # building's pay, and for the kill pay a whole number of enemies, at least the guards the island holds.
    after = saved["Currencies"]
    takings, guards, kill_currency, kill_pay = island_takings(content)
    for currency, reward in three_star_reward(content).items():
        tally = after.get(currency, 0) - before.get(currency, 0) - reward - takings.get(currency, 0)
        if currency == kill_currency:
            assert tally >= guards * kill_pay and tally % kill_pay == 0, (currency, before, after, tally)
        else:
            assert tally == 0, (currency, before, after, reward, takings)

    shutil.rmtree(work, ignore_errors=True)
    print("castle travel: ok")


if __name__ == "__main__":
    main()
