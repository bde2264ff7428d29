"""A promoted ticket pack bought by the shipped program, which is killed by
SIGKILL on the store's confirmation call: the save written before it already
holds the pack's tickets once and its transaction. A second run on the same
data folder gets the still-pending purchase again and refuses it as a
duplicate: the tickets stay once, the transaction list keeps one entry, the
run ends normally and logs no error. The save is read by Python alone.

usage: castle_store_kill.py CASTLE WORK_DIR
"""

import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import zlib

PACK = "castle.tickets.small"
PACK_TICKETS = 5  # its row in content/Json/IapData.json
START_TICKETS = 1  # the ticket currency's start value in content/Game/Currency/Ticket.json
FRAMES = "900"  # the store starts at the level start, some 400 frames in


def run(castle, data_dir):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--headless", "--verbose", "--data-dir", data_dir, "--frames", FRAMES],
                          env=env, capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout + done.stderr


def saved_game(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        text = zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8")
    return json.loads(text)


def store_pending(data_dir):
    with open(os.path.join(data_dir, "store_state.json"), encoding="utf-8") as file:
        return json.load(file)["pending"]


def expect_granted_once(data_dir, output):
    game = saved_game(data_dir)
    assert game["Currencies"]["Ticket"] == START_TICKETS + PACK_TICKETS, (game["Currencies"], output)
    assert game["PurchasesProductId"] == [PACK], (game["PurchasesProductId"], output)
    assert len(game["PurchaseTransactionsId"]) == 1, (game["PurchaseTransactionsId"], output)
    return game["PurchaseTransactionsId"][0]


def main():
    castle, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    with open(os.path.join(data_dir, "store_script.json"), "w", encoding="utf-8") as file:
        json.dump({"promotedProduct": PACK, "killOnConfirm": True}, file)

    code, output = run(castle, data_dir)
    assert code == -signal.SIGKILL, f"the first run should die on the confirmation, exited {code}:\n{output}"
    assert "ValidateComplete ConfirmPendingPurchase " + PACK in output, output
    transaction = expect_granted_once(data_dir, output)
    pending = store_pending(data_dir)
    assert [entry["token"] for entry in pending] == [transaction], (pending, transaction)
    # The receipt never reaches the log whole, nor does the purchase's log its token.
    assert pending[0]["receipt"] not in output, output
    receipt_lines = [line for line in output.splitlines() if "Receipt: " in line or "purchaseToken" in line]
    assert receipt_lines and not any(transaction in line for line in receipt_lines), receipt_lines

    code, output = run(castle, data_dir)
    assert code == 0, f"the second run exited {code}:\n{output}"
    assert "PurchaseComplete validateLocalDoubleTransactionId = False" in output, output
    assert "ConfirmPendingPurchase" not in output, output
    errors = [line for line in output.splitlines() if line.startswith("E ")]
    assert not errors, "\n".join(errors)
    assert expect_granted_once(data_dir, output) == transaction
    # A known duplicate is neither confirmed nor granted: it stays with the store.
    assert [entry["token"] for entry in store_pending(data_dir)] == [transaction]

    shutil.rmtree(work, ignore_errors=True)
    print("castle store kill: ok")


if __name__ == "__main__":
    main()
