"""The missions card, the rewarded offer button and the chest popup through
the shipped program. Headless, a profile written here with a mission reward
pending taps the card's collect button: the decoded save has the reward
credited once and the chain one row on. Offscreen shots, in English and in
Japanese, show the card of a new profile, the offer button of a profile
saved as showing and, tapped, the chest popup in offer mode. Every tap point
and probe comes from the shipped templates laid out at 720 x 1280. The logs
have no error line.

usage: castle_reward_screens.py CASTLE CONTENT_DIR WORK_DIR
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import zlib

from castle_camera_visit import read_png

SCREEN = (720, 1280)
REFERENCE = (1080, 1920)
SCALE = 2.0 / 3.0  # the canvas scaler's, halfway between width and height
QUARRY_GUID = "ce154f5f-c30b-387c-4a06-5f024c9e9735"  # the offer's required building on the main level
SAWMILL_GUID = "9e3f27a4-51c8-4d02-b6f1-7a0c93e4d258"
PENDING_ROW = 3  # "collect 10 stone from the quarry", 10 gold, collected by hand
LEVEL_READY = 3000  # frames by which a headless level has started
# The colours of the art the probes look for.
TARGET_RED = (0xe5, 0x48, 0x3f)
SCROLL_ROLL = (199, 143, 77)
CHEST_WOOD = (158, 97, 51)
CHEST_BAND = (0xff, 0xc4, 0x2e)


class Template:
    """A view template's node rectangles in screen pixels, origin bottom-left."""

    def __init__(self, content, name):
        with open(os.path.join(content, "Ui", "Views", name + ".json"), encoding="utf-8") as file:
            self.root = json.load(file)["root"]

    def node(self, path):
        node = self.root
        for name in path.split("/")[1:]:
            node = next(child for child in node.get("children", []) if child["name"] == name)
        return node

    @staticmethod
    def fields(node, kind):
        return next(c["fields"] for c in node["components"] if c["type"] == kind)

    def rect(self, path):
        x, y, w, h = 0.0, 0.0, float(REFERENCE[0]), float(REFERENCE[1])
        node = self.root
        for name in [None] + path.split("/")[1:]:
            if name is not None:
                node = next(child for child in node.get("children", []) if child["name"] == name)
            f = self.fields(node, "RectTransform")
            pos, size, pivot = f["anchoredPosition"], f["sizeDelta"], f["pivot"]
            low = [x + w * f["anchorMin"][0] + pos[0] - size[0] * pivot[0],
                   y + h * f["anchorMin"][1] + pos[1] - size[1] * pivot[1]]
            high = [x + w * f["anchorMax"][0] + pos[0] + size[0] * (1 - pivot[0]),
                    y + h * f["anchorMax"][1] + pos[1] + size[1] * (1 - pivot[1])]
            x, y, w, h = low[0], low[1], high[0] - low[0], high[1] - low[1]
        return x * SCALE, y * SCALE, w * SCALE, h * SCALE

    def point(self, path, share=(0.5, 0.5)):
        x, y, w, h = self.rect(path)
        return [round(x + w * share[0]), round(y + h * share[1])]

    def colour(self, path):
        text = self.fields(self.node(path), "Image")["color"].lstrip("#")
        return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def run(castle, data_dir, frames, lang="en_US.UTF-8", script=None, shot=None, headless=False):
    # Mesa's driver leaves a leak report nothing can suppress.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0",
               LANG=lang, LC_ALL=lang)
    env.pop("DISPLAY", None)
    command = [castle, "--frames", str(frames), "--data-dir", data_dir]
    if headless:
        command.insert(1, "--headless")
    if script is not None:
        path = os.path.join(data_dir, "..", os.path.basename(data_dir) + "-input.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump({"frames": script}, file)
        command += ["--input", path]
    if shot is not None:
        command += ["--screenshot", shot]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    output = done.stdout + done.stderr
    assert done.returncode == 0, f"castle exited {done.returncode}:\n{output}"
    errors = [line for line in output.splitlines() if line.startswith(("E ", "C "))]
    assert not errors, "error lines in the log:\n" + "\n".join(errors)
    if shot is not None:
        assert os.path.exists(shot), f"no screenshot:\n{output}"


def load(data_dir):
    with open(os.path.join(data_dir, "gamedata"), "rb") as file:
        return json.loads(zlib.decompress(base64.b64decode(file.read(), validate=True), -15).decode("utf-8"))


def store(data_dir, game):
    packer = zlib.compressobj(wbits=-15)
    packed = packer.compress(json.dumps(game).encode("utf-8")) + packer.flush()
    with open(os.path.join(data_dir, "gamedata"), "wb") as file:
        file.write(base64.b64encode(packed))


def new_profile(work, castle, lang):
    """A new profile's data folder, its language picked from `lang`."""
    data_dir = os.path.join(work, "new-" + lang)
    if not os.path.exists(data_dir):
        os.makedirs(data_dir)
        run(castle, data_dir, 300, lang, headless=True)
    return data_dir


def profile(work, castle, name, change, lang="en_US.UTF-8"):
    """A data folder whose save is a new profile's, changed by `change`."""
    data_dir = os.path.join(work, name)
    shutil.copytree(new_profile(work, castle, lang), data_dir)
    game = load(data_dir)
    change(game)
    store(data_dir, game)
    return data_dir


def built(game, guid):
    for record in ("LevelVo", "LevelMainVo"):
        game[record]["BuildingVo"][guid] = {"Level": 1, "IsDestroy": False, "ShouldTransfer": True}


def near(pixel, expected, tolerance=35):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, expected))


def share_near(path, rect, expected, tolerance=35):
    """Share of the rectangle's pixels near the colour (rect from Template.rect)."""
    _, height, rows = read_png(path)
    x, y, w, h = rect
    pixels = [rows[height - 1 - py][px] for py in range(int(y) + 2, int(y + h) - 2, 2)
              for px in range(int(x) + 2, int(x + w) - 2, 2)]
    return sum(near(p, expected, tolerance) for p in pixels) / len(pixels)


def collect_by_tap(castle, work, missions):
    def pending(game):
        # Where the chain would be: the rows before built the sawmill and the quarry.
        built(game, SAWMILL_GUID)
        built(game, QUARRY_GUID)
        game["MissionIndex"] = PENDING_ROW
        game["HasMissionActiveReward"] = True
        game["Currencies"]["Gold"] = 100
    data_dir = profile(work, castle, "pending", pending)
    tap = missions.point("UiMissionsView/Safe/Panel/Done/Collect")
    # A second tap while the first collection plays must not pay again.
    taps = [{"frame": LEVEL_READY + 100, "tap": tap}, {"frame": LEVEL_READY + 110, "tap": tap}]
    run(castle, data_dir, LEVEL_READY + 600, script=taps, headless=True)
    game = load(data_dir)
    assert game["Currencies"]["Gold"] == 110, f"gold {game['Currencies']['Gold']}, expected 100 + the reward 10"
    assert game["MissionIndex"] == PENDING_ROW + 1, game["MissionIndex"]
    assert game["HasMissionActiveReward"] is False
    print(f"collect tap at {tap}: gold 100 -> 110, mission index {PENDING_ROW} -> {game['MissionIndex']}")


def shots(castle, work, lang, missions, offer, chest):
    tag = lang.split("_")[0]
    card = os.path.join(work, f"missions_card_{tag}.png")
    card_dir = profile(work, castle, f"card-{tag}", lambda game: None, lang)
    run(castle, card_dir, 600, lang, shot=card)
    with open(os.path.join(card_dir, "prefs.json"), encoding="utf-8") as file:
        language = json.load(file)["Language"]["string"]
    assert language == {"en": "English", "ja": "Japanese"}[tag], f"{lang} ran in {language}"
    cream = missions.colour("UiMissionsView/Safe/Panel/Active")
    found = share_near(card, missions.rect("UiMissionsView/Safe/Panel/Active/Bar"), cream, 60)
    whole = share_near(card, missions.rect("UiMissionsView/Safe/Panel/Active"), cream)
    assert whole > 0.3, f"the missions card shows on {whole:.0%} of its place"
    target = share_near(card, missions.rect("UiMissionsView/Safe/Panel/Active/Target"),
                        missions.colour("UiMissionsView/Safe/Panel/Active/Target"))
    assert target > 0.3, f"the target button shows on {target:.0%} of its place"
    mark = share_near(card, missions.rect("UiMissionsView/Safe/Panel/Active/Target/Mark"), TARGET_RED)
    assert mark > 0.15, f"the target's red rings show on {mark:.0%} of its mark"
    roll = share_near(card, missions.rect("UiMissionsView/Safe/Panel/Active/Scroll"), SCROLL_ROLL)
    assert roll > 0.12, f"the scroll's rolls show on {roll:.0%} of its place"
    print(f"{tag}: missions card {whole:.0%}, target button {target:.0%} (bar over cream {found:.0%})")

    def showing(game):
        built(game, QUARRY_GUID)
        for record in ("LevelVo", "LevelMainVo"):
            game[record]["RwUiOffer"] = {"IsActive": True, "LastUsedTime": 0, "Index": 0}
    button = os.path.join(work, f"offer_button_{tag}.png")
    # A script keeps the run on the fixed step, so the offer's showing period
    # counts frames, not the wall clock of a slow (sanitizer) build.
    run(castle, profile(work, castle, f"offer-{tag}", showing, lang), 780, lang,
        script=[{"frame": 780, "joystick": [0, 0]}], shot=button)
    face = share_near(button, offer.rect("UiOfferResourcesButtonView/Safe/Root/Press"),
                      offer.colour("UiOfferResourcesButtonView/Safe/Root/Press"))
    ring = share_near(button, offer.rect("UiOfferResourcesButtonView/Safe/Root/Ring"),
                      offer.colour("UiOfferResourcesButtonView/Safe/Root/Ring"))
    assert face > 0.25, f"the offer button's face shows on {face:.0%} of its place"
    assert ring > 0.1, f"the offer button's ring shows on {ring:.0%} of its place"

    popup = os.path.join(work, f"chest_offer_{tag}.png")
    tap = offer.point("UiOfferResourcesButtonView/Safe/Root/Press")
    run(castle, profile(work, castle, f"popup-{tag}", showing, lang), 780, lang, script=[{"frame": 700, "tap": tap}],
        shot=popup)
    panel = share_near(popup, chest.rect("UiChestReward/Body/Card"), chest.colour("UiChestReward/Body/Card"))
    tickets = share_near(popup, chest.rect("UiChestReward/Body/Card/Tickets"),
                         chest.colour("UiChestReward/Body/Card/Tickets"))
    assert panel > 0.3, f"the chest popup's card shows on {panel:.0%} of its place"
    assert tickets > 0.3, f"the ticket button shows on {tickets:.0%} of its place"
    wood = share_near(popup, chest.rect("UiChestReward/Body/Card/Chest"), CHEST_WOOD)
    bands = share_near(popup, chest.rect("UiChestReward/Body/Card/Chest"), CHEST_BAND)
    assert wood > 0.12 and bands > 0.04, f"the offer's chest: wood on {wood:.0%}, gold bands on {bands:.0%}"
    print(f"{tag}: offer button face {face:.0%}, ring {ring:.0%}; popup card {panel:.0%}, ticket button {tickets:.0%}")


def main():
    castle, content, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    missions = Template(content, "UiMissionsView")
    offer = Template(content, "UiOfferResourcesButtonView")
    chest = Template(content, "UiChestReward")
    collect_by_tap(castle, work, missions)
    for lang in ("en_US.UTF-8", "ja_JP.UTF-8"):
        shots(castle, work, lang, missions, offer, chest)


if __name__ == "__main__":
    main()
