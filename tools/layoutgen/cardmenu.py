#!/usr/bin/env python3
"""Writes the card menu's layouts (plain and tutorial) and the card box full popup, with their
contracts, into Resources/data/, and their images into Resources/images.json. Run from the
repository root after editing the tables."""
import json
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
IMAGES = os.path.join("Resources", "images.json")
LENGTH = 0.2
# The tutorial animation numbers the hero's tutorial steps -3 to 1 give.
TUTO_ANIMS = range(1, 6)

# button selector -> (caption member, y); kept above the popups' buttons (y 420), which menus of
# the screen below would otherwise take
MENU = [("ORGANIZING_GCM", "LAB_ORGANIZING_GCM", 940),
        ("CONSOLIDATION_GCM", "LAB_CONSOLIDATION_GCM", 830),
        ("EVOLUTION_GCM", "LAB_EVOLUTION_GCM", 720),
        ("SELL_GCM", "LAB_SELL_GCM", 610),
        ("BOOK_GCM", "LAB_BOOK_GCM", 500)]


def text(member, position, size=26):
    return {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "position": position}


def card_menu(tutorial):
    root = "SCENE_CARD_BGLAYER"
    members = {"LAB_TITLE_SC": "Label"}
    items = []
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                text("LAB_TITLE_SC", [320, 1060], 30)]
    for selector, caption, y in MENU:
        items.append({"class": "MenuItemImage", "selector": selector, "normal": "CARD_MENU_BTN.png",
                      "selected": "CARD_MENU_BTN_ON.png", "position": [320, y]})
        members[caption] = "Label"
    children.append({"class": "kvMenu", "children": items})
    children += [text(caption, [320, y]) for _, caption, y in MENU]
    names = []
    if tutorial:
        names = ["OPEN"] + ["%d_%s" % (n, part) for n in TUTO_ANIMS for part in ("FIRST", "SECOND")]
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [{"name": n, "length": LENGTH} for n in names],
              "autoplay": "OPEN" if tutorial else None}
    contract = {"root": root, "members": members, "selectors": [m[0] for m in MENU],
                "sequences": [{"name": n, "flowCritical": n == "OPEN"} for n in names], "sizes": {}}
    if tutorial:
        contract["autoplay"] = "OPEN"
    return layout, contract


def full_popup():
    root = "POPUP_CARD_FULL_LAYER"
    buttons = [("YES_POPUP", "CARD_FULL_EXTEND", 760), ("NO_POPUP", "CARD_FULL_CONS", 640),
               ("SUB_POPUP", "CARD_FULL_SELL", 520), ("SUB2_POPUP", "CARD_FULL_END", 400)]
    items = [{"class": "MenuItemImage", "selector": sel, "normal": img + ".png",
              "selected": img + "_ON.png", "position": [320, y]} for sel, img, y in buttons]
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                {"class": "Sprite", "image": "CARD_FULL_TEXT.png", "position": [320, 880]},
                {"class": "kvMenu", "children": items}]
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [LENGTH, 255]]}},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": LENGTH}], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [b[0] for b in buttons],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": {}}
    return layout, contract


def home():
    """The home screen's stand-in, with the timeline the card box popup replays on it."""
    root = "homeLayer"
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "children": [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]},
              "sequences": [{"name": "ANI_START", "length": LENGTH}], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [],
                "sequences": [{"name": "ANI_START", "flowCritical": False}], "sizes": {}}
    return layout, contract


def images():
    with open(IMAGES) as f:
        table = json.load(f)
    table["CARD_MENU_BTN.png"] = [520, 100]
    table["CARD_MENU_BTN_ON.png"] = [520, 100]
    table["CARD_FULL_TEXT.png"] = [480, 120]
    for img in ("CARD_FULL_EXTEND", "CARD_FULL_CONS", "CARD_FULL_SELL", "CARD_FULL_END"):
        table[img + ".png"] = [360, 90]
        table[img + "_ON.png"] = [360, 90]
    with open(IMAGES, "w") as f:
        json.dump(dict(sorted(table.items())), f, indent=2)
        f.write("\n")


def main():
    layoutfiles.write(OUT, "SCENE_CARD.ccbi", *card_menu(False))
    layoutfiles.write(OUT, "SCENE_CARD_TUTO.ccbi", *card_menu(True))
    layoutfiles.write(OUT, "POPUP_FULL_CARDSLOT.ccbi", *full_popup())
    layoutfiles.write(OUT, "SCENE_HOME.ccbi", *home())
    images()


if __name__ == "__main__":
    main()
