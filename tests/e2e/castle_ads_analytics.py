"""The ad service and the analytics router in the shipped program: a new
profile's leader stops at a tree for one strike and takes one piece of wood,
then keeps walking in small circles away from every zone, so no ad closes
and nothing else asks for one. The service's own interstitial comes once,
reaches the offline SDK, and the currency's movement event is tracked with
the keys in the order sent.

usage: castle_ads_analytics.py CASTLE SCRIPT WORK_DIR
"""

import json
import os
import shutil
import subprocess
import sys

FRAMES = 7500
EVENT_DELAY_LINE = "ShowInterstitial place = <color=orange>ad_interstitial_event_delay</color>"
EVENT_DELAY_CALL = "[Vexolt] showInterstitial(ad_interstitial_event_delay, 0)"
MOVEMENT_PREFIX = "[AnalyticsController] <color=yellow>trackEvent resource_movement param = "
MOVEMENT_KEYS = ["movement", "resource", "amount", "amount_total", "source"]


def message(line):
    # Each line is "<level letter> <text>".
    return line[2:] if len(line) > 1 and line[1] == " " else line


def main():
    castle, script, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(work, "data")
    os.makedirs(data_dir)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    done = subprocess.run([castle, "--headless", "--verbose", "--data-dir", data_dir, "--input", script,
                           "--frames", str(FRAMES)], env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    lines = output.splitlines()
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in lines if line.startswith("E ")]
    assert not errors, "error lines:\n" + "\n".join(errors)

    texts = [message(line) for line in lines]
    interstitials = [i for i, text in enumerate(texts) if text.startswith("ShowInterstitial place = ")]
    assert [texts[i] for i in interstitials] == [EVENT_DELAY_LINE], \
        "expected the event-delay interstitial alone, once:\n" + "\n".join(texts[i] for i in interstitials)
    sdk_after = [text for text in texts[interstitials[0] + 1:] if text.startswith("[Vexolt] ")]
    assert sdk_after and sdk_after[0] == EVENT_DELAY_CALL, f"the SDK's next call was {sdk_after[:1]}"

    movements = [text for text in texts if text.startswith(MOVEMENT_PREFIX)]
    assert movements, "no resource_movement was tracked"
    for text in movements:
        assert text.endswith("</color>"), text
        body = text[len(MOVEMENT_PREFIX):-len("</color>")]
        pairs = json.loads(body, object_pairs_hook=lambda items: items)
        assert [key for key, _ in pairs] == MOVEMENT_KEYS, f"keys out of the sender's order: {body}"
        assert f"[Vexolt] trackEvent(resource_movement, {body})" in texts, f"the SDK did not record {body}"
    wood = [dict(json.loads(text[len(MOVEMENT_PREFIX):-len("</color>")])) for text in movements]
    assert {"movement": "income", "resource": "Wood", "amount": 1}.items() <= wood[0].items(), wood[0]
    print("ok")


if __name__ == "__main__":
    main()
