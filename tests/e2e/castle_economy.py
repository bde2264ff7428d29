"""The main level's economy through the shipped program, twice on one data
folder. The profile, written in the save's own encoding, has the producers,
the converter, the trade tent, the Recycler, the Keep and the bot buildings
at level 1 and 20 wood in the balance.

Run 1: the leader stops at the Recycler, which turns all 20 wood into gold;
half a minute in he walks into the Keep's collect zone, whose pile the
harvester has filled, and the run ends while its pieces fly to him. The
save holds the balance, what is left on the pile, the customers' payments
on the market's pile and the tent's fill.
Run 2: the leader walks straight to the Keep and takes the rest: wood rises
by exactly what run 1 left there, gold is not credited again, the entry
empties, and the market's pile comes back with its payments. Neither run
logs an error line.

usage: castle_economy.py CASTLE RUN_1 RUN_2 WORK_DIR
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from castle_production import load, run, store  # noqa: E402

# MapGuids of scenes/game_level.json.
CASTLE = "4b1d6c52-8f0e-4a3b-9c57-2e61f0a8d913"
KEEP = "fe1b1434-3b10-6980-550c-aef9618a9261"
MARKET = "5b8e2c71-9d34-4f0a-a6c2-3e7f1d9b4a58"
BUILT = [CASTLE, KEEP, MARKET,
         "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258",  # sawmill
         "ce154f5f-c30b-387c-4a06-5f024c9e9735",  # quarry, the converter
         "2cd25a9b-a016-d3b0-4111-4593274f0bcd",  # farm
         "cd5262a0-c1ad-49ab-b7b2-d65b50ec0e5e",  # recycler
         "bdd640fb-0667-1ad1-1c80-317fa3b1799d",  # stall
         "23b8c1e9-3924-56de-3eb1-3b9046685257",  # house
         "bd9c66b3-ad3c-2d6d-1a3d-1fa7bc8960a9",  # depot
         "972a8469-1641-9f82-8b9d-2434e465e150"]  # carthouse
WOOD, GOLD = 20, 5
KEEP_PILE_CAP = 10  # the Keep's level-1 collection zone
RUN_1_FRAMES, RUN_2_FRAMES = 1872, 600


def write_profile(data_dir, castle):
    run(castle, data_dir, 30)  # a new profile, saved by the program itself
    profile = load(data_dir)
    for key in ("LevelVo", "LevelMainVo"):
        for guid in BUILT:
            profile[key]["BuildingVo"][guid] = {"Level": 1, "IsDestroy": False, "ShouldTransfer": guid == CASTLE}
        profile[key]["CheckStartCurrencies"] = True  # the level's starting resources were granted long ago
    profile["Currencies"] = {"Wood": WOOD, "Gold": GOLD}
    store(data_dir, profile)


def main():
    castle, walk_1, walk_2, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    write_profile(data_dir, castle)

    run(castle, data_dir, RUN_1_FRAMES, ["--input", walk_1])
    first = load(data_dir)
    level = first["LevelVo"]
    balance = first["Currencies"]
    left = level["CollectionStockZone"].get(KEEP, [])
    assert all(e["Id"] == "Wood" for e in left), left
    left_value = sum(e["Amount"] for e in left)
    assert balance["Gold"] == GOLD + WOOD, f"the Recycler did not turn all wood into gold: {balance}"
    assert 0 < balance["Wood"] and left_value > 0, f"the run did not end half-way through the pile: {balance}, {left}"
    assert balance["Wood"] + left_value == KEEP_PILE_CAP, f"pieces lost or doubled on the way: {balance}, {left}"
    payments = level["CollectionStockZone"].get(MARKET, [])
    assert payments and all(e["Id"] == "Gold" and e["Amount"] >= 1 for e in payments), payments
    fill = level["TradeTentCollectedZoneAccumulated"].get(MARKET) or {}
    assert 0 < fill.get("Wood", 0) <= 60, f"the transporters delivered nothing to the tent: {fill}"

    run(castle, data_dir, RUN_2_FRAMES, ["--input", walk_2])
    second = load(data_dir)
    assert second["Currencies"]["Wood"] == balance["Wood"] + left_value, (balance, left, second["Currencies"])
    assert second["Currencies"]["Gold"] == balance["Gold"], ("credited twice", balance, second["Currencies"])
    piles = second["LevelVo"]["CollectionStockZone"]
    assert piles.get(KEEP) == [], piles
    assert len(piles.get(MARKET, [])) >= len(payments), f"the reload dropped payments: {payments} -> {piles.get(MARKET)}"

    shutil.rmtree(work, ignore_errors=True)
    print(f"castle economy: ok (run 1 left {left_value} on the Keep's pile, {len(payments)} payments, tent {fill})")


if __name__ == "__main__":
    main()
