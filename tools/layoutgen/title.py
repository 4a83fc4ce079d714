#!/usr/bin/env python3
"""Writes the title scene's layout with its contract into Resources/data/. Run from the repository
root after editing the tables."""
import os

import layoutfiles
from buttons import image_button, menu_button

OUT = os.path.join("Resources", "data")
START_LENGTH = 0.2
TOUCH_LENGTH = 1.0


def title_scene():
    root = "kvTitleLayer"
    fade_in = {"opacity": [[0, 0], [START_LENGTH, 255]]}
    pulse = {"opacity": [[0, 255], [TOUCH_LENGTH / 2, 96], [TOUCH_LENGTH, 255]]}
    children = [
        {"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
        {"class": "Sprite", "image": "LOGO_TITLE.png", "position": [320, 760]},
        {"class": "Label", "member": "LAB_GAMEID", "text": "ID", "font": "Bold", "fontSize": 22,
         "dimensions": [120, 0], "position": [90, 60]},
        {"class": "BitmapLabel", "member": "TXT_GAMEID", "text": "", "position": [260, 60]},
        {"class": "BitmapLabel", "member": "TXT_GAMEVER", "text": "", "position": [560, 60]},
        {"class": "kvMenu", "children": [
            image_button("BTN_GAME_START", "GAME_START", 320, 320),
            image_button("BTN_TI_INQUIRY", "TI_INQUIRY", 160, 160),
            menu_button(None, "TI_AOS", 480, 160),
        ]},
    ]
    timelines = {"TITLE_START": fade_in, "TITLE_START_FIRST": fade_in,
                 "TITLE_TOUCH": pulse, "TITLE_TOUCH_FIRST": pulse}
    sequences = [{"name": "TITLE_START", "length": START_LENGTH},
                 {"name": "TITLE_START_FIRST", "length": START_LENGTH},
                 {"name": "TITLE_TOUCH", "length": TOUCH_LENGTH},
                 {"name": "TITLE_TOUCH_FIRST", "length": TOUCH_LENGTH}]
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "timelines": timelines, "children": children},
              "sequences": sequences, "autoplay": None}
    contract = {"root": root,
                "members": {"BTN_GAME_START": "MenuItemImage", "BTN_TI_INQUIRY": "MenuItemImage",
                            "LAB_GAMEID": "Label", "TXT_GAMEID": "BitmapLabel",
                            "TXT_GAMEVER": "BitmapLabel"},
                "selectors": ["GAME_START", "TI_INQUIRY", "TI_AOS"],
                "sequences": [{"name": s["name"], "flowCritical": True} for s in sequences],
                "sizes": {}}
    return layout, contract


OPEN_LENGTH = 0.2


def choice_popup(root, buttons):
    """A popup of plain buttons (selector, caption); no bound members."""
    items, captions = [], []
    for i, (selector, text) in enumerate(buttons):
        y = 640 - i * 130
        items.append(menu_button(None, selector, 320, y))
        captions.append({"class": "StrokeLabel", "text": text, "font": "Bold", "fontSize": 26,
                         "strokeColor": [60, 30, 10], "strokeSize": 2, "position": [320, y]})
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}},
                       "children": [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                                    {"class": "kvMenu", "children": items}] + captions},
              "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [b[0] for b in buttons],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": {}}
    return layout, contract


def main():
    layoutfiles.write(OUT, "SCENE_TITLE_AOS.ccbi", *title_scene())
    layoutfiles.write(OUT, "POPUP_TERMS.ccbi",
                      *choice_popup("POPUP_TERMS_LAYER", [("TERMS_POPUP", "Terms"), ("AGREEMENT_POPUP", "Agree")]))
    layoutfiles.write(OUT, "POPUP_INQUIRY.ccbi",
                      *choice_popup("POPUP_INQUIRY_LAYER", [("TRANSFER_PIY", "Transfer"), ("INQUIRY_PIY", "Inquiry"),
                                                            ("CLOSE_POPUP", "Close")]))


if __name__ == "__main__":
    main()
