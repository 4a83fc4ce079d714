#!/usr/bin/env python3
"""Writes the quest map's layouts (the screen with its stage list, helper list and deck panel, the
map with its area buttons and event badges, the stage rows, the stage reward and stamina popups),
their contracts and the arrow atlas into Resources/data/, and their images into Resources/images.json.
Run from the repository root after editing the tables."""
import os

import labels
import layoutfiles
import popups
from buttons import menu_button
from listcells import CELL_MEMBERS, cell_base

OUT = os.path.join("Resources", "data")
MAP_SIZE = [1800, 2074]
MAP_SEQUENCES = ["ANI_SCENARIO", "ANI_SPECIAL", "ANI_TECH"]
TAB_LENGTH = 0.2
# The area buttons the area rows name, and the current area's own.
AREA_BUTTONS = {"LIST_AREA1.ccbi": "MAP_AREA_CURRENT", "AreaButtonA.ccbi": "MAP_AREA_A",
                "AreaButtonB.ccbi": "MAP_AREA_B", "AreaButtonC.ccbi": "MAP_AREA_C",
                "EventButton.ccbi": "MAP_AREA_EVENT", "TechButton.ccbi": "MAP_AREA_TECH"}
ARROW_ATLAS = "ATLAS_MAP.plist"
ARROW_IMAGE = "ATLAS_MAP.png"
ARROWS = [("short", 0, 40), ("middle", 40, 80), ("long", 120, 120)]
BOSSES = ["fire", "water", "wood", "light", "dark"]
ROW = [600, 120]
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
    return labels.label(member, x, y, size)


def button(selector, x, y, member=None, image="CM_BTN_L"):
    return menu_button(member, selector, x, y, image, scale=0.5)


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
                 {"class": "SAREA_LAYER", "member": "TABLIST_SAREA_GSL", "position": [120, 300]},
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
    members = {"TABLIST_HELPER_GSL": "HELPER_LAYER", "TABLIST_SAREA_GSL": "SAREA_LAYER", "fogSprite": "Sprite", "GROUP_SPECIAL": "Node",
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


def timelines(names, length):
    return ({name: {"opacity": [[0, 255], [length, 255]]} for name in names},
            [{"name": name, "length": length} for name in names],
            [{"name": name, "flowCritical": False} for name in names])


def map_layout():
    root = "LargeAreaLayer"
    tracks, sequences, contract_sequences = timelines(MAP_SEQUENCES, TAB_LENGTH)
    children = [{"class": "Sprite", "image": "MAP_BG.png", "anchor": [0, 0], "position": [0, 0]},
                {"class": "Node", "member": "LINE_LAYER", "size": MAP_SIZE},
                {"class": "Node", "member": "AREA_LAYER", "size": MAP_SIZE}]
    layout = {"layout": 1, "root": {"class": root, "size": MAP_SIZE, "timelines": tracks, "children": children},
              "sequences": sequences, "autoplay": None}
    contract = {"root": root, "members": {"LINE_LAYER": "Node", "AREA_LAYER": "Node"}, "selectors": [],
                "sequences": contract_sequences, "sizes": {}}
    return layout, contract


def area_button(image):
    root = "BAREA_BTN"
    children = [
        {"class": "Menu", "member": "BTN_AREA_MENU", "children": [
            {"class": "MenuItemImage", "member": "BTN_AREA_SELECT", "normal": image + ".png",
             "selected": image + "_ON.png", "position": [0, 0]}]},
        {"class": "NineSliceSprite", "member": "GRA_BG", "image": "MAP_NAME_BG.png", "size": [75, 32],
         "position": [0, -60]},
        label("TXT_AREANAME_LA", 0, -60, 20),
        label("TXT_AREA_NUM_LA", 0, 0, 28),
        label("LAB_TIP_LA", 0, -90, 18),
    ]
    layout = {"layout": 1, "root": {"class": root, "size": [120, 120], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": {"BTN_AREA_MENU": "Menu", "BTN_AREA_SELECT": "MenuItemImage",
                                          "GRA_BG": "NineSliceSprite", "TXT_AREANAME_LA": "Label",
                                          "TXT_AREA_NUM_LA": "Label", "LAB_TIP_LA": "Label"},
                "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def event_badge(side):
    root = "LIST_AREA_EVENT_LAYER"
    x = -70 if side == "L" else 70
    children = [{"class": "Sprite", "member": "GRA_EVENT_LAE", "image": "MAP_EVENT_%s.png" % side,
                 "position": [x, 40]},
                label("LAB_TIME_LAE", x, 10, 16),
                label("TXT_TIME_LAE", x, -10, 18)]
    layout = {"layout": 1, "root": {"class": root, "size": [0, 0], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": {"GRA_EVENT_LAE": "Sprite", "LAB_TIME_LAE": "Label",
                                          "TXT_TIME_LAE": "Label"},
                "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def stage_row():
    root = "LIST_SAREA_LAYER"
    children = cell_base(ROW, "LIST_SAREA_BG") + [
        {"class": "kvListBtnMenu", "member": "MENU_REWARDINFO_LSA", "children": [
            {"class": "MenuItemImage", "selector": "REWARDINFO_LSA", "normal": "LIST_SAREA_INFO.png",
             "selected": "LIST_SAREA_INFO_ON.png", "position": [480, 60]}]},
        {"class": "Sprite", "member": "GRA_SAREA_ATTRIBUTE_LSA", "image": "MAP_BOSS_NONE.png",
         "position": [60, 60]},
        {"class": "Sprite", "member": "GRA_SAREA_NEW_LSA", "image": "LIST_SAREA_NEW.png", "position": [30, 100],
         "visible": False},
        {"class": "Sprite", "member": "GRA_SAREA_CLEAR_LSA", "image": "LIST_SAREA_CLEAR.png",
         "position": [30, 100], "visible": False},
        label("TXT_AREA_NAME_LS", 130, 90, 24),
        label("LAB_BATTLE_GBI", 130, 55, 18), label("TXT_BATTLENUM_GBI", 230, 55, 18),
        label("LAB_STAMINA_GBI", 300, 55, 18), label("TXT_STAMINANUM_GBI", 400, 55, 18),
        label("LAB_MONSTER_ATTR_LSA", 130, 25, 16),
        label("LAB_REWARDINFO1", 540, 75, 14), label("LAB_REWARDINFO2", 540, 45, 14),
    ]
    for child in children:
        if child["class"] == "Label":
            child["anchor"] = [0, 0.5] if child["position"][0] < 500 else [0.5, 0.5]
    layout = {"layout": 1, "root": {"class": root, "size": ROW, "children": children},
              "sequences": [], "autoplay": None}
    members = dict(CELL_MEMBERS, **{"MENU_REWARDINFO_LSA": "kvListBtnMenu", "GRA_SAREA_ATTRIBUTE_LSA": "Sprite",
                                    "GRA_SAREA_NEW_LSA": "Sprite", "GRA_SAREA_CLEAR_LSA": "Sprite"})
    members.update({c["member"]: "Label" for c in children if c["class"] == "Label"})
    contract = {"root": root, "members": members, "selectors": ["REWARDINFO_LSA"], "sequences": [],
                "sizes": {}}
    return layout, contract


def reward_popup():
    root = "POPUP_SAREA_REWARD_LAYER"
    layout, contract = popups.popup(root, "ok", [])
    children = layout["root"]["children"]
    # The popup closes through its own button, not the plain OK.
    children[:] = [c for c in children if c.get("class") != "kvMenu" and c.get("member") != "LAB_YES_POPUP"]
    for m in ("BTN_YES_POPUP", "LAB_YES_POPUP"):
        contract["members"].pop(m)
    contract["selectors"] = []
    items = [button("SELECT_PSR", 200, 200), button("CLOSE_PSR", 440, 200),
             button("LEFTARROW_PSR", 60, 500, "BTN_LEFTARROW_PSR", "REWARD_ARROW_L"),
             button("RIGHTARROW_PSR", 580, 500, "BTN_RIGHTARROW_PSR", "REWARD_ARROW_R")]
    slots = []
    for n in range(1, 11):
        x = 120 + 100 * ((n - 1) % 5)
        y = 560 - 130 * ((n - 1) // 5)
        items.append(button("CICON%d_SELECT_PSR" % n, x, y, "BTN_CICON%d_SELECT_PSR" % n, "CM_CARD_ICON_BTN"))
        slots += [{"class": "Sprite", "member": "SPR_CICON%d_IMAGE_PSR" % n, "image": "CM_CARD_ICON.png",
                   "position": [x, y]},
                  {"class": "Sprite", "member": "SPR_CICON%d_TYPE_PSR" % n, "image": "CM_ATTR_ICON.png",
                   "position": [x + 30, y + 30]},
                  {"class": "StrokeLabel", "member": "TXT_CICON%d_RATE" % n, "text": "", "font": "Bold",
                   "fontSize": 18, "strokeColor": [40, 20, 10], "strokeSize": 2, "position": [x, y - 55]}]
        contract["members"].update({"SPR_CICON%d_IMAGE_PSR" % n: "Sprite", "SPR_CICON%d_TYPE_PSR" % n: "Sprite",
                                    "TXT_CICON%d_RATE" % n: "StrokeLabel",
                                    "BTN_CICON%d_SELECT_PSR" % n: "MenuItemImage"})
    texts = [("TXT_SAREA_NAME_PSR", 320, 860), ("LAB_STAGENUM_PSR", 200, 820), ("TXT_STAGENUM_PSR", 300, 820),
             ("TXT_STAMINA_PSR", 440, 820), ("TXT_GOLD_PSR", 200, 780), ("TXT_EXP_PSR", 440, 780),
             ("TXT_RECENTNUM_PSR", 290, 260), ("TXT_MAXNUM_PSR", 350, 260)]
    children.append({"class": "kvMenu", "children": items})
    children += slots + [label(m, x, y) for m, x, y in texts]
    contract["members"].update({m: "Label" for m, _, _ in texts})
    contract["members"].update({"BTN_LEFTARROW_PSR": "MenuItemImage", "BTN_RIGHTARROW_PSR": "MenuItemImage"})
    contract["selectors"] = [i["selector"] for i in items]
    return layout, contract


def stamina_popup():
    layout, contract = popups.popup("kvCommonPopupLayer", "yesno", [])
    layout["root"]["children"].insert(1, {"class": "Sprite", "image": "POPUP_STAMINA_ICON.png",
                                          "position": [320, 650]})
    return layout, contract


def arrow_atlas():
    layoutfiles.write_atlas(OUT, ARROW_ATLAS, ARROW_IMAGE, [(name, x, 0, width, 24) for name, x, width in ARROWS])


def images():
    with layoutfiles.image_table() as table:
        table["MAP_BG.png"] = MAP_SIZE
        table["MAP_NAME_BG.png"] = [40, 32]
        table[ARROW_IMAGE] = [240, 24]
        for image in AREA_BUTTONS.values():
            table[image + ".png"] = [110, 110]
            table[image + "_ON.png"] = [110, 110]
        for side in ("L", "R"):
            table["MAP_EVENT_%s.png" % side] = [90, 60]
        for boss in BOSSES + ["none"]:
            table["MAP_BOSS_%s.png" % boss.upper()] = [80, 80]
        table["LIST_SAREA_BG.png"] = ROW
        table["LIST_SAREA_BG_ON.png"] = ROW
        table["LIST_SAREA_INFO.png"] = [90, 90]
        table["LIST_SAREA_INFO_ON.png"] = [90, 90]
        table["LIST_SAREA_NEW.png"] = [60, 30]
        table["LIST_SAREA_CLEAR.png"] = [60, 30]
        table["REWARD_ARROW_L.png"] = [60, 80]
        table["REWARD_ARROW_L_ON.png"] = [60, 80]
        table["REWARD_ARROW_L_OFF.png"] = [60, 80]
        table["REWARD_ARROW_R.png"] = [60, 80]
        table["REWARD_ARROW_R_ON.png"] = [60, 80]
        table["REWARD_ARROW_R_OFF.png"] = [60, 80]
        table["CM_CARD_ICON_BTN.png"] = [96, 96]
        table["CM_CARD_ICON_BTN_ON.png"] = [96, 96]
        table["CM_CARD_ICON_BTN_OFF.png"] = [96, 96]
        table["POPUP_STAMINA_ICON.png"] = [80, 80]


def main():
    layoutfiles.write(OUT, "SCENE_QUEST.ccbi", *quest_screen())
    layoutfiles.write(OUT, "SCENE_QUEST_TUTO.ccbi", *quest_screen())
    layoutfiles.write(OUT, "MAP.ccbi", *map_layout())
    for name, image in AREA_BUTTONS.items():
        layoutfiles.write(OUT, name, *area_button(image))
    layoutfiles.write(OUT, "LIST_AREA_EVENT_L.ccbi", *event_badge("L"))
    layoutfiles.write(OUT, "LIST_AREA_EVENT_R.ccbi", *event_badge("R"))
    layoutfiles.write(OUT, "LIST_SAREA.ccbi", *stage_row())
    layoutfiles.write(OUT, "POPUP_SAREA_REWARD.ccbi", *reward_popup())
    layoutfiles.write(OUT, "POPUP_STAMINA_LESS.ccbi", *stamina_popup())
    arrow_atlas()
    images()


if __name__ == "__main__":
    main()
