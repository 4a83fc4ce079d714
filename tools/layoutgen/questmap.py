#!/usr/bin/env python3
"""Writes the quest map's screen layouts (the helper list and the deck panel with the battle start)
and their contracts into Resources/data/. Run from the repository root after editing the tables."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
SCREEN = [640, 1136]
PANEL_LENGTH = 0.3
SEQUENCES = ["SAREA_OPEN", "SAREA_CLOSE", "HELPER_OPEN", "SAREA_BACK", "FINAL_OPEN", "HELPER_BACK",
             "HELPER_CLOSE"]
ICONS = ["IMG_CICON1_IMAGE_GHI", "SPR_CICON2_IMAGE_GHI", "SPR_CICON3_IMAGE_GHI",
         "SPR_CICON4_IMAGE_GHI", "IMG_CICON5_IMAGE_GHI", "IMG_CICON6_IMAGE_GHI"]
TEXTS = [("LAB_DECK_INFO_GDI", 320, 760), ("LAB_LEADERSKILL_GDI", 120, 420),
         ("LAB_HLEADERSKILL_GDI", 120, 300), ("TXT_AREANAME_GDI", 320, 720),
         ("TXT_SAREANAME_GDI", 320, 690), ("TXT_LEADERSKILL_GDI", 360, 420),
         ("TXT_LEADERSKILL_DESC_GDI", 360, 390), ("TXT_HLEADERSKILL_GDI", 360, 300),
         ("TXT_HLEADERSKILL_DESC_GDI", 360, 270), ("TXT_HLEADERSKILL_NO_GDI", 360, 270),
         ("TXT_SORT_INFO_SQH", 320, 860), ("TXT_AREANAME_GSL", 320, 980), ("LAB_HELPER_GHL", 320, 940)]


def label(member, x, y, size=22):
    return {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "position": [x, y]}


def button(selector, x, y, member=None, image="CM_BTN_L"):
    item = {"class": "kvMenuButtonItem", "selector": selector, "normal": image + ".png",
            "selected": image + "_ON.png", "disabled": image + "_OFF.png", "scale": 0.5,
            "position": [x, y]}
    if member:
        item["member"] = member
    return item


def quest_screen():
    root = "MoveAreaLayer"
    items = [button("HELPER_BACK_GHI", 60, 1000), button("DECK_INFO_BACK_GDI", 60, 800),
             button("BATTLE_START_GHI", 320, 160, "BTN_BATTLE_START_GHI"),
             button("LEFTARROW_GDI", 40, 620, "BTN_LEFTARROW_GDI"),
             button("RIGHTARROW_GDI", 600, 620, "BTN_RIGHTARROW_GDI")]
    items += [button("DECK%d_GDI" % n, 70 + 100 * (n - 1), 540, "BTN_DECK%d_GDI" % n) for n in range(1, 7)]
    items += [button("CICON%d_SELECT_GHI" % n, 70 + 100 * (n - 1), 620) for n in range(1, 7)]
    items += [button("SORT_LEFT_SQH", 160, 860), button("SORT_RIGHT_SQH", 480, 860),
              button("SORT_DROP_GHI", 320, 900)]
    items += [button(name, 580, 1000) for name in ("SAREA_BACK_GSI", "SAREA_BACK1_GSI", "SAREA_BACK2_GSI",
                                                   "SAREA_BACK3_GSI")]
    tabs = [{"class": "kvMenu", "member": "MENU_%s_CATE_GQM" % kind,
             "children": [button(selector, x, 1060, "BTN_%s_CATE_GQM" % kind)]}
            for kind, selector, x in (("NORMAL", "NORMAL_CATE", 110), ("SPECIAL", "SPECIAL_CATE", 320),
                                      ("TECH", "TECH_CATE", 530))]
    icons = []
    for n, member in enumerate(ICONS, 1):
        x = 70 + 100 * (n - 1)
        icons += [{"class": "Sprite", "member": member, "image": "CM_CARD_ICON.png", "position": [x, 620]},
                  {"class": "Sprite", "member": "SPR_CICON%d_TYPE_GHI" % n, "image": "CM_ATTR_ICON.png",
                   "position": [x + 30, 650]},
                  label("TXT_CICON%d_LEVEL_GHI" % n, x, 580, 18)]
    children = ([{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                 {"class": "HELPER_LAYER", "member": "TABLIST_HELPER_GSL", "position": [20, 200]},
                 {"class": "Sprite", "member": "fogSprite", "image": "CM_BG.png", "position": [0, 0]},
                 {"class": "kvMenu", "children": items}] + tabs +
                [{"class": "Node", "member": "GROUP_SPECIAL", "size": [200, 80], "position": [220, 1020]},
                 {"class": "Node", "member": "GROUP_TECH_BTN", "size": [200, 80], "position": [430, 1020]}] +
                icons +
                [label(m, x, y) for m, x, y in TEXTS])
    timelines = {name: {"opacity": [[0, 255], [PANEL_LENGTH, 255]]} for name in SEQUENCES}
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "timelines": timelines, "children": children},
              "sequences": [{"name": name, "length": PANEL_LENGTH} for name in SEQUENCES],
              "autoplay": None}
    members = {"TABLIST_HELPER_GSL": "HELPER_LAYER", "fogSprite": "Sprite", "GROUP_SPECIAL": "Node",
               "GROUP_TECH_BTN": "Node"}
    for kind in ("NORMAL", "SPECIAL", "TECH"):
        members["MENU_%s_CATE_GQM" % kind] = "kvMenu"
        members["BTN_%s_CATE_GQM" % kind] = "MenuItemImage"
    members.update({m: "Label" for m, _, _ in TEXTS})
    members.update({m: "Sprite" for m in ICONS})
    for n in range(1, 7):
        members["SPR_CICON%d_TYPE_GHI" % n] = "Sprite"
        members["TXT_CICON%d_LEVEL_GHI" % n] = "Label"
        members["BTN_DECK%d_GDI" % n] = "MenuItemImage"
    for m in ("BTN_BATTLE_START_GHI", "BTN_LEFTARROW_GDI", "BTN_RIGHTARROW_GDI"):
        members[m] = "MenuItemImage"
    contract = {"root": root, "members": members, "selectors": [i["selector"] for i in items] + ["NORMAL_CATE", "SPECIAL_CATE", "TECH_CATE"],
                "sequences": [{"name": name, "flowCritical": False} for name in SEQUENCES],
                "sizes": {}}
    return layout, contract


def main():
    layoutfiles.write(OUT, "SCENE_QUEST.ccbi", *quest_screen())
    layoutfiles.write(OUT, "SCENE_QUEST_TUTO.ccbi", *quest_screen())


if __name__ == "__main__":
    main()
