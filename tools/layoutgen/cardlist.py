#!/usr/bin/env python3
"""Writes the card list frame's layouts (the header bar of the card-list screens and the small card
picture) and their contracts into Resources/data/, the atlas of the rarity marks beside them, and
their images into Resources/images.json. Run from the repository root after editing the tables."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
CARD = [140, 180]
MARK = [24, 24]
MARK_ATLAS = "CARD_RARE_MARKS.plist"
MARK_IMAGE = "CARD_RARE_MARKS.png"


def text(member, position, anchor=None, size=24):
    node = {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "position": position}
    if anchor is not None:
        node["anchor"] = anchor
    return node


def header():
    root = "COMMON_CARD_LIST_LAYER"
    members = {}

    def label(member, position, anchor=None, size=24):
        members[member] = "Label"
        return text(member, position, anchor, size)

    def sprite(member, image, position, visible=True):
        members[member] = "Sprite"
        node = {"class": "Sprite", "member": member, "image": image, "position": position}
        if not visible:
            node["visible"] = False
        return node

    def group(member, image, position, visible):
        members[member] = "Node"
        return {"class": "Node", "member": member, "position": position, "visible": visible,
                "children": [{"class": "Sprite", "image": image}]}

    buttons = [("SORT_LEFT_GCI", "CARD_SORT_L", [60, 1000]),
               ("SORT_RIGHT_GCI", "CARD_SORT_R", [580, 1000]),
               ("SORT_DROP_GCI", "CARD_SORT_DROP", [320, 1000])]
    items = [{"class": "MenuItemImage", "selector": sel, "normal": img + ".png",
              "selected": img + "_ON.png", "position": pos} for sel, img, pos in buttons]
    children = [
        {"class": "Sprite", "image": "CARD_LIST_HEADER.png", "position": [320, 1036]},
        label("TXT_CARDCOUNT_CCL", [470, 1100], [1, 0.5]),
        label("TXT_CARDCOUNT_MAX_CCL", [490, 1100], [0, 0.5]),
        label("TXT_CARDSCROLL_RECENT_GSC", [300, 520], [1, 0.5], 20),
        label("TXT_CARDSCROLL_MAX_GSC", [340, 520], [0, 0.5], 20),
        label("TXT_SORT_INFO_GCI", [320, 1000]),
        # each pair: the first anchored at its right edge, the second at its left edge
        label("TXT_CARDLEVEL_GCI", [250, 960], [1, 0.5]),
        label("TXT_CARDNAME_GCI", [390, 960], [0, 0.5]),
        label("LAB_CARDATTACK_GCI", [250, 925], [1, 0.5]),
        label("TXT_CARDATTACK_GCI", [390, 925], [0, 0.5]),
        sprite("GRA_SCROLL_BG2", "CARD_SCROLL_TRACK.png", [320, 546]),
        sprite("GRA_SCROLL_BG1", "CARD_SCROLL_PROGRESS.png", [60, 546]),
        sprite("GRA_BAR", "CARD_SCROLL_THUMB.png", [60, 546]),
        sprite("GRA_BAR_PRESS", "CARD_SCROLL_THUMB_ON.png", [320, 580], visible=False),
        group("GROUP_GEAR1", "CARD_GEAR_1.png", [40, 1100], True),
        group("GROUP_GEAR2", "CARD_GEAR_2.png", [40, 1100], False),
        {"class": "kvMenu", "children": items},
    ]
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [b[0] for b in buttons],
                "sequences": [], "sizes": {}}
    return layout, contract


def small_card():
    root = "COMMON_CARDS_IMAGE_LAYER"
    children = [
        {"class": "Sprite", "member": "IMG_CARD_IMAGE_CCIS", "image": "NO_SELECT_CARD.png", "z": -1,
         "position": [CARD[0] / 2, CARD[1] / 2]},
        {"class": "Sprite", "member": "GRA_CARD_FRAME_CCIS", "image": "CARD_FRAME_N.png", "z": -1,
         "anchor": [0, 0]},
        {"class": "Node", "member": "SPR_CARD_RARE_CCIS", "z": 1, "position": [8, 24]},
        {"class": "Node", "member": "SPR_CARD_MAXRARE_CCIS", "z": 1, "position": [8, 46]},
        {"class": "Sprite", "member": "SPR_CARD_MTYPE_CCIS", "image": "attr_fire_l.png",
         "position": [118, 158], "visible": False},
        {"class": "BitmapLabel", "member": "TXT_CARD_NAME_CCIS", "text": "", "position": [70, 10]},
        {"class": "Sprite", "member": "GRA_LOCK", "image": "CARD_LOCK.png", "position": [118, 22],
         "visible": False},
        {"class": "Node", "member": "GROUP_STATE", "visible": False, "children": [
            text("TXT_CARD_STATE1_CCIS", [70, 110], size=20),
            text("TXT_CARD_STATE2_CCIS", [70, 86], size=20)]},
        {"class": "Node", "member": "GROUP_LAST_STATE", "visible": False, "children": [
            text("TXT_CARD_STATE3_CCIS", [70, 62], size=18),
            text("TXT_CARD_STATE4_CCIS", [70, 40], size=18)]},
    ]
    members = {"IMG_CARD_IMAGE_CCIS": "Sprite", "GRA_CARD_FRAME_CCIS": "Sprite",
               "SPR_CARD_RARE_CCIS": "Node", "SPR_CARD_MAXRARE_CCIS": "Node",
               "SPR_CARD_MTYPE_CCIS": "Sprite", "TXT_CARD_NAME_CCIS": "BitmapLabel",
               "GRA_LOCK": "Node", "GROUP_STATE": "Node", "GROUP_LAST_STATE": "Node",
               "TXT_CARD_STATE1_CCIS": "Label", "TXT_CARD_STATE2_CCIS": "Label",
               "TXT_CARD_STATE3_CCIS": "Label", "TXT_CARD_STATE4_CCIS": "Label"}
    layout = {"layout": 1, "root": {"class": root, "size": CARD, "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def mark_frames():
    """Rarity marks 1 to 5 and maximum-rarity marks 1 to 5, one row each in one image."""
    frames = []
    for row, prefix in enumerate(("CARD_RARE_", "CARD_MAXRARE_")):
        for n in range(1, 6):
            frames.append(("%s%d.png" % (prefix, n), (n - 1) * MARK[0], row * MARK[1]))
    return frames


def mark_atlas():
    layoutfiles.write_atlas(OUT, MARK_ATLAS, MARK_IMAGE,
                            [(name, x, y, MARK[0], MARK[1]) for name, x, y in mark_frames()])


def images():
    with layoutfiles.image_table() as table:
        table[MARK_IMAGE] = [MARK[0] * 5, MARK[1] * 2]
        table["NO_SELECT_CARD.png"] = [120, 160]
        for name in ("CARD_FRAME_N.png", "CARD_FRAME_R.png", "CARD_FRAME_SR.png"):
            table[name] = CARD
        for n in (1, 2, 3, 5):
            table["card_%04d_s.png" % n] = [120, 160]
            table["icon_%04d.png" % n] = [96, 96]
        for attr in ("fire", "light", "wood", "dark", "water"):
            table["attr_%s_l.png" % attr] = [32, 32]
        table["CARD_LOCK.png"] = [28, 32]
        table["CARD_LIST_HEADER.png"] = [640, 200]
        table["CARD_SCROLL_TRACK.png"] = [520, 24]
        table["CARD_SCROLL_PROGRESS.png"] = [520, 16]
        table["CARD_SCROLL_THUMB.png"] = [48, 48]
        table["CARD_SCROLL_THUMB_ON.png"] = [48, 48]
        table["CARD_GEAR_1.png"] = [48, 48]
        table["CARD_GEAR_2.png"] = [48, 48]
        for img in ("CARD_SORT_L", "CARD_SORT_R", "CARD_SORT_DROP"):
            table[img + ".png"] = [80, 64] if img != "CARD_SORT_DROP" else [240, 64]
            table[img + "_ON.png"] = table[img + ".png"]


def main():
    layoutfiles.write(OUT, "COMMON_CARD_LIST.ccbi", *header())
    layoutfiles.write(OUT, "COMMON_CARDS_IMAGE.ccbi", *small_card())
    mark_atlas()
    images()


if __name__ == "__main__":
    main()
