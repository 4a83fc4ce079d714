#!/usr/bin/env python3
"""Writes the layouts of a new device's road (the tutorial story screen and its two stories, the
starter choice, the battle introduction pages and the nickname popup) with their contracts into
Resources/data/, and their images to Resources/images.json. Run from the repository root after
editing the tables."""
import os

import layoutfiles
from buttons import image_button
from labels import caption
from storyparts import contract, explanation_pages, fade, story, story_screen

OUT = os.path.join("Resources", "data")

NEW_IMAGES = {
    "images/CD_COM_UI_2_0001.png": [64, 64],
    "STORY_FIGURE.png": [320, 480],
    "STORY_TEXT_BG.png": [600, 220],
    "GODDESS_SET.png": [240, 360],
}

MOVE_LENGTH = 0.3
SELECT_LENGTH = 0.5
OK_LENGTH = 1.0
OPEN_LENGTH = 0.2

# story layout -> number of steps
STORIES = {"STORY_TUTO_01.ccbi": 4, "STORY_TUTO_02.ccbi": 3}
PAGE_SETS = range(1, 7)


def goddess_scene():
    root = "SCENE_GODDESS_LAYER"
    items = [image_button("BTN_ARROW_R_SGOD", "ARROW_R_SGOD", 600, 568),
             image_button("BTN_ARROW_L_SGOD", "ARROW_L_SGOD", 40, 568)]
    members = {"BTN_ARROW_R_SGOD": "MenuItemImage", "BTN_ARROW_L_SGOD": "MenuItemImage",
               "BTN_GODDESS_SELECT_SGOD": "MenuItemImage", "BTN_GODDESS_CANCEL_SGOD": "MenuItemImage"}
    selectors = ["ARROW_R_SGOD", "ARROW_L_SGOD"]
    for n in range(1, 6):
        item = image_button("BTN_CD%d_SELECT_SGOD" % n, "CD%d_SELECT_SGOD" % n, 320 + (n - 3) * 260, 568)
        item["normal"] = item["selected"] = item["disabled"] = "GODDESS_SET.png"
        items.append(item)
        members["BTN_CD%d_SELECT_SGOD" % n] = "MenuItemImage"
        selectors.append("CD%d_SELECT_SGOD" % n)
    items += [image_button("BTN_GODDESS_SELECT_SGOD", "GODDESS_SELECT_SGOD", 200, 160),
              image_button("BTN_GODDESS_CANCEL_SGOD", "GODDESS_CANCEL_SGOD", 440, 160)]
    selectors += ["GODDESS_SELECT_SGOD", "GODDESS_CANCEL_SGOD"]
    sequences, timelines = [], {}
    for a, b in [(1, 2), (2, 3), (3, 4), (4, 5), (2, 1), (3, 2), (4, 3), (5, 4)]:
        name = "ANI_MOVE_%d%d" % (a, b)
        sequences.append({"name": name, "length": MOVE_LENGTH})
        timelines[name] = {"position": [[0, [(3 - a) * 260, 0]], [MOVE_LENGTH, [(3 - b) * 260, 0]]]}
    for n in range(1, 6):
        sequences.append({"name": "ANI_SELECT_%d" % n, "length": SELECT_LENGTH})
        timelines["ANI_SELECT_%d" % n] = {"scale": [[0, 1.0], [SELECT_LENGTH, 1.1]]}
    for n in range(1, 6):
        sequences.append({"name": "ANI_IDLE_%d" % n, "length": SELECT_LENGTH})
        timelines["ANI_IDLE_%d" % n] = {"scale": [[0, 1.1], [SELECT_LENGTH, 1.0]]}
    for n in range(1, 6):
        sequences.append({"name": "ANI_OK_%d" % n, "length": OK_LENGTH})
        timelines["ANI_OK_%d" % n] = {"opacity": [[0, 255], [OK_LENGTH, 0]]}
    carousel = {"class": "kvMenu", "children": items}
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "timelines": timelines,
                       "children": [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                                    carousel]},
              "sequences": sequences, "autoplay": None}
    return layout, contract(root, members, selectors, [s["name"] for s in sequences])


def nickname_popup():
    """Popup 2: the nickname box over its placeholder and OK only (the title has no cancel)."""
    root = "kvCommonPopupLayer"
    children = [
        {"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
        {"class": "Label", "member": "TXT_TITLE_POPUP", "text": "", "font": "Bold", "fontSize": 28,
         "dimensions": [480, 0], "position": [320, 720]},
        {"class": "Label", "member": "TXT_CONTENTS_POPUP", "text": "", "font": "Bold", "fontSize": 24,
         "dimensions": [480, 0], "position": [320, 620]},
        {"class": "Node", "member": "TXT_INPUT_NICKNAME_SNIC", "size": [400, 60], "position": [120, 480]},
        {"class": "kvMenu", "children": [image_button("BTN_YES_POPUP", "OK_POPUP", 320, 400)]},
        caption("LAB_YES_POPUP", "OK", 320, 400),
    ]
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "timelines": {"OPEN": fade(OPEN_LENGTH)},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}
    members = {"TXT_TITLE_POPUP": "Label", "TXT_CONTENTS_POPUP": "Label", "BTN_YES_POPUP": "MenuItemImage",
               "LAB_YES_POPUP": "StrokeLabel", "TXT_INPUT_NICKNAME_SNIC": "Node"}
    return layout, contract(root, members, ["OK_POPUP"], ["OPEN"], {"TXT_INPUT_NICKNAME_SNIC": [400, 60]})


def main():
    os.makedirs(OUT, exist_ok=True)
    layoutfiles.write(OUT, "SCENE_TUTORIAL.ccbi", *story_screen("SCENE_TUTORIAL_LAYER"))
    for name, steps in STORIES.items():
        layoutfiles.write(OUT, name, *story(steps))
    layoutfiles.write(OUT, "SCENE_GODDESS.ccbi", *goddess_scene())
    for page_set in PAGE_SETS:
        layoutfiles.write(OUT, "SCENE_TUTO_BATTLE_%d.ccbi" % page_set, *explanation_pages("kvTutoBattleLayer"))
    layoutfiles.write(OUT, "POPUP_NICKNAME.ccbi", *nickname_popup())
    layoutfiles.add_images(NEW_IMAGES)


if __name__ == "__main__":
    main()
