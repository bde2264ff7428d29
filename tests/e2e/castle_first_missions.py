"""A new profile's first missions through the shipped program, in three runs
on one data folder, the way a player takes them.

Run 1: the leader chops, builds the sawmill, gathers wood, builds the quarry,
closes the level-up screens, takes the quarry's reward with the missions
panel's button, feeds the quarry wood and collects its stone; the run ends
with that reward pending. The store, told by its settings file, promotes the
small ticket pack at the start.
Run 2: the panel's button takes the pending reward; the leader chops and pays
half of the sawmill's upgrade, walks off, and the run ends.
Run 3: the leader walks back and pays only the rest; the upgrade completes
the mission and its reward is taken with the button.

Each row's completion is logged once, in order, over the three runs; the
gold, which nothing else in these runs earns or spends, ends at its start
plus each reward once; the pack's tickets and its one transaction are kept.
A second folder played the same way ends with the same saves. No run logs an
error line. The save is decoded by Python's standard library alone.

usage: castle_first_missions.py CASTLE CONTENT_DIR WORK_DIR
"""

import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from castle_barracks import guid_of, read_json, read_save  # noqa: E402
from castle_first_mission import run  # noqa: E402
from castle_reward_screens import Template  # noqa: E402

REWARD = "Gold"
PACK = "castle.tickets.small"
COMPLETED = re.compile(r"\[MissionsController\] CompleteMissionSuccess number: (\d+);")
# (input script, frames, the rows it completes)
RUNS = [("first_missions_1.json", 9800, [1, 2, 3, 4]),
        ("first_missions_2.json", 4800, []),
        ("first_missions_3.json", 4000, [5])]


class Content:
    """What the assertions need from the shipped tables and scenes."""

    def __init__(self, content):
        self.rows = read_json(os.path.join(content, "Json/MissionsData.json"))
        scene = read_json(os.path.join(content, "scenes/game_level.json"))
        self.sawmill = guid_of(scene, "Building_Sawmill")
        self.quarry = guid_of(scene, "Building_Quarry")
        config = next(c["fields"] for c in scene["objects"][0]["components"] if c["type"] == "LevelSceneConfig")
        self.start = {name: read_json(os.path.join(content, "Game/Currency", name + ".json"))["fields"]["startValue"]
                      for name in (REWARD, "Ticket")}
        for grant in config["startingResources"]:
            if grant["currency"] in self.start:
                self.start[grant["currency"]] += grant["amount"]
        iap = read_json(os.path.join(content, "Json/IapData.json"))
        self.pack_tickets = next(row["ShopItemAmount"] for row in iap if row["ShopItemProductId"] == PACK)
        upgrades = read_json(os.path.join(content, "Json/BuildingsUpgradeData.json"))
        sawmill = next(row for row in upgrades if row["Id"] == "SawmillUpgradeData")
        self.upgrade_price = {p["Id"]: p["Amount"] for p in sawmill["ResourceLevels"]["1"]["UpgradePrices"]}
        missions, level_up = Template(content, "UiMissionsView"), Template(content, "UiLevelUpView")
        self.buttons = [missions.rect("UiMissionsView/Safe/Panel/Done/Collect"),
                        level_up.rect("UiLevelUpView/Body/Close")]

    def gold_after(self, collected):
        """The start plus the rewards of the rows collected so far."""
        return self.start[REWARD] + sum(row["RewardValue"] for row in self.rows[:collected]
                                        if row["RewardCurrency"] == REWARD)


def check_taps(content):
    # A moved button would leave the scripts tapping nothing.
    for script, _, _ in RUNS:
        for event in read_json(os.path.join(os.path.dirname(os.path.abspath(__file__)), script))["frames"]:
            if "tap" in event:
                x, y = event["tap"]
                assert any(bx < x < bx + w and by < y < by + h for bx, by, w, h in content.buttons), (script, event)


def play(castle, data_dir):
    """The three runs on one folder: the saves after each and the completed rows."""
    os.makedirs(data_dir)
    with open(os.path.join(data_dir, "store_script.json"), "w", encoding="utf-8") as file:
        json.dump({"promotedProduct": PACK}, file)
    saves, completed = [], []
    for script, frames, rows in RUNS:
        lines = run(castle, data_dir, script, frames)
        critical = [line for line in lines if line.startswith("C ")]
        assert not critical, "\n".join(critical)
        done = [int(match.group(1)) for match in map(COMPLETED.search, lines) if match]
        assert done == rows, f"{script} completed rows {done}, expected {rows}"
        promoted = [line for line in lines if "promotes " + PACK in line]
        assert len(promoted) == (1 if script == RUNS[0][0] else 0), (script, promoted)
        completed += done
        saves.append(read_save(data_dir))
    return saves, completed


def expect_tickets_once(content, game):
    assert game["Currencies"]["Ticket"] == content.start["Ticket"] + content.pack_tickets, game["Currencies"]
    assert game["PurchasesProductId"] == [PACK], game["PurchasesProductId"]
    assert len(game["PurchaseTransactionsId"]) == 1, game["PurchaseTransactionsId"]


def check(content, saves, completed):
    assert completed == [row["Number"] for row in content.rows[:5]], completed
    first, second, third = saves
    buildings = [{guid: record["Level"] for guid, record in game["LevelVo"]["BuildingVo"].items()} for game in saves]

    # Run 1: four rows met, the fourth's reward pending, the second's credited by itself.
    assert buildings[0].get(content.sawmill) == 1 and buildings[0].get(content.quarry) == 1, buildings[0]
    assert first["MissionIndex"] == 3 and first["HasMissionActiveReward"] is True, first["MissionIndex"]
    assert first["Currencies"][REWARD] == content.gold_after(3), first["Currencies"]

    # Run 2: the pending reward taken; the upgrade half paid, the fifth row still open.
    assert second["MissionIndex"] == 4 and second["HasMissionActiveReward"] is False, second["MissionIndex"]
    assert second["Currencies"][REWARD] == content.gold_after(4), second["Currencies"]
    assert buildings[1].get(content.sawmill) == 1, buildings[1]
    paid = second["LevelVo"]["UpgradeZoneAccumulated"].get(content.sawmill) or {}
    price = content.upgrade_price
    assert 0 < sum(paid.values()) < sum(price.values()), ("a part of the upgrade's price", paid, price)

    # Run 3: only the rest paid; the upgrade and its reward once.
    assert buildings[2].get(content.sawmill) == 2, buildings[2]
    assert content.sawmill not in third["LevelVo"]["UpgradeZoneAccumulated"], third["LevelVo"]
    rest = {currency: amount - paid.get(currency, 0) for currency, amount in price.items()}
    spent = {currency: second["Currencies"][currency] - third["Currencies"][currency] for currency in price}
    assert spent == rest, ("run 3 pays the rest of the upgrade", spent, rest)
    assert third["MissionIndex"] == 5 and third["HasMissionActiveReward"] is False, third["MissionIndex"]
    assert third["Currencies"][REWARD] == content.gold_after(5), third["Currencies"]

    for game in saves:
        expect_tickets_once(content, game)
    return paid


def progress(game):
    """What a replay must reproduce: balances, levels, partial payments, the chain."""
    level = game["LevelVo"]
    return (game["Currencies"], {guid: record["Level"] for guid, record in level["BuildingVo"].items()},
            level["UpgradeZoneAccumulated"], level["BuildZoneAccumulated"], game["MissionIndex"],
            game["HasMissionActiveReward"], game["MissionProgress"], game["LevelPlayerVirtual"])


def main():
    castle, content_dir, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    content = Content(content_dir)
    check_taps(content)
    saves, completed = play(castle, os.path.join(work, "profile"))
    paid = check(content, saves, completed)
    again, _ = play(castle, os.path.join(work, "again"))
    for number, (game, replay) in enumerate(zip(saves, again), 1):
        assert progress(replay) == progress(game), (f"run {number} is deterministic", progress(replay), progress(game))
    shutil.rmtree(work, ignore_errors=True)
    print(f"first missions: rows {completed} once each, {REWARD} {content.gold_after(5)}, upgrade paid {paid} then the rest")


if __name__ == "__main__":
    main()
