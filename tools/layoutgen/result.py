#!/usr/bin/env python3
"""Writes the battle result screen's layouts (the result scene with its rune slots and helper panel,
the first-clear and level-up popups with their tutorial looks, the rune icon) and their contracts
into Resources/data/, and their images into Resources/images.json. Run from the repository root.

Sequence lengths are part of the screen's timing (tests and the scripted play read them)."""
import os

import labels
import layoutfiles

OUT = os.path.join("Resources", "data")
SCREEN = [640, 1136]

STEP = 0.4          # "ANI_GOLDIN", "ANI_EXPIN", "ANI_RUNETXTIN", "ANI_HELPER_POINT", "ANI_HELPER_ADD"
BUTTON_IN = 0.3     # "ANI_OKIN", "ANI_OKIN_POST"
OUT_LENGTH = 0.3    # "ANI_NOMALOUT", "ANI_POSTOUT"
CHANGE = 0.4        # "ANI_CHANGE_ON", "ANI_CHANGE_OFF" of the rune icon
FIRSTCLEAR = 0.4    # "FIRSTCLEAR"
FIRSTCLEAR_CLOSE = 0.3
RANKUP_START = 0.5  # "ANI_RANKUP_START"
RUNE_SLOTS = 10


def label(member, x, y, size=22, anchor=None):
    return labels.label(member, x, y, size, anchor)


def item(member, selector, x, y, image="CM_BTN_L"):
    node = {"class": "MenuItemImage", "selector": selector, "normal": image + ".png",
            "selected": image + ".png", "disabled": image + ".png", "position": [x, y]}
    if image == "CM_BTN_L":
        node.update({"selected": "CM_BTN_L_ON.png", "disabled": "CM_BTN_L_OFF.png"})
    if member:
        node["member"] = member
    return node


def menu(*items):
    return {"class": "kvMenu", "children": list(items)}


def grow_in(length):
    return {"scale": [[0, 0.6], [length, 1.0, "backOut"]]}


def shown_at_start():
    return {"visible": [[0, True]]}


def hidden_at_start():
    return {"visible": [[0, False]]}


def result_scene():
    root = "kvResultLayer"
    info = [
        label("TXT_AREA_NAME_SBR", 320, 1060, 26),
        label("TXT_SAREA_NAME_SBR", 320, 1020, 30),
        label("LAB_CHA_RANK_SBR", 120, 940, 22, [0, 0.5]),
        label("TXT_CHA_RANK_SBR", 240, 940, 26, [0, 0.5]),
        {"class": "kvGaugeSprite", "member": "SLB_CHA_EXP_SBR", "image": "CM_GAUGE.png",
         "position": [320, 890]},
        label("LAB_REMAIN_EXP_SBR", 120, 840, 20, [0, 0.5]),
        label("TXT_REMAIN_EXP_SBR", 520, 840, 20, [1, 0.5]),
        {"class": "Node", "member": "GROUP_GOLD", "position": [0, 0], "children": [
            {"class": "Sprite", "image": "REWARD_TYPE_2.png", "position": [120, 770]},
            label("TXT_GETGOLD_SBR", 520, 770, 26, [1, 0.5])],
         "timelines": {"ANI_GOLDIN": grow_in(STEP)}},
        {"class": "Node", "member": "GROUP_EXP", "position": [0, 0], "children": [
            label("TXT_GETEXP_SBR", 520, 720, 26, [1, 0.5])],
         "timelines": {"ANI_EXPIN": grow_in(STEP)}},
        label("LAB_NORUNE_SBR", 320, 560, 24),
        {"class": "Node", "member": "GROUP_FIRSTCLEAR", "position": [0, 0], "z": 20},
    ]
    for k in range(RUNE_SLOTS):
        info.append({"class": "Node", "member": "GROUP_GETRUNE%d" % (k + 1),
                     "position": [80 + 120 * (k % 5), 600 - 110 * (k // 5)]})
    helper = [
        {"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 700]},
        label("LAB_HELPER_TITLE_SBR", 320, 960, 28),
        {"class": "Sprite", "member": "SPR_CICON_IMAGE_SBR", "image": "CM_CARD_ICON.png",
         "position": [140, 840]},
        {"class": "Sprite", "member": "SPR_CICON_TYPE_SBR", "image": "CM_ATTR_ICON.png",
         "position": [175, 875]},
        label("TXT_CICON_LEVEL_SBR", 140, 790, 18),
        menu(item("BTN_CICON_SELECT_SBR", "CICON_SELECT_SBR", 140, 840, "CM_CARD_ICON")),
        label("TXT_HELPER_NICKNAME", 220, 870, 24, [0, 0.5]),
        label("TXT_HELPER_RANK", 220, 835, 20, [0, 0.5]),
        label("TXT_HELPER_LASTTIME", 220, 800, 18, [0, 0.5]),
        label("TXT_HELPER_RSHIP", 520, 870, 20, [1, 0.5]),
        label("LAB_GET_FPOINT1_SBR", 120, 730, 22, [0, 0.5]),
        label("TXT_GET_FPOINT_SBR", 420, 730, 22, [1, 0.5]),
        label("LAB_GET_FPOINT2_SBR", 440, 730, 22, [0, 0.5]),
        label("LAB_RECENT_FPOINT_SBR", 120, 690, 22, [0, 0.5]),
        label("TXT_RECENT_FPOINT_SBR", 420, 690, 22, [1, 0.5]),
        label("TXT_MAX_FPOINT_SBR", 430, 690, 22, [0, 0.5]),
        dict(label("TXT_FPOINT_LIMIT_SBR", 320, 650, 18), visible=False),
        {"class": "Node", "member": "GROUP_FPOINT_OK", "visible": False, "children": [
            menu(item("BTN_FPOINT_OK_SBR", "FPOINT_OK_SBR", 320, 520)),
            label("LAB_FPOINT_OK_SBR", 320, 520, 26)]},
        {"class": "Node", "member": "GROUP_ADDFRIEND", "visible": False, "children": [
            label("LAB_NOTICE_ADDFRIEND_SBR", 320, 600, 22),
            menu(item("BTN_ADDFRIEND_YES_SBR", "ADDFRIEND_YES_SBR", 200, 520),
                 item("BTN_ADDFRIEND_NO_SBR", "ADDFRIEND_NO_SBR", 440, 520)),
            label("LAB_ADDFRIEND_YES_SBR", 200, 520, 26),
            label("LAB_ADDFRIEND_NO_SBR", 440, 520, 26)]},
    ]
    children = [
        {"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
        {"class": "Node", "member": "GROUP_INFO", "children": info,
         "timelines": {"ANI_NOMALOUT": {"visible": [[OUT_LENGTH, False]]},
                       "ANI_POSTOUT": {"visible": [[OUT_LENGTH, False]]},
                       "ANI_HELPER_POINT": hidden_at_start(), "ANI_HELPER_ADD": hidden_at_start()}},
        {"class": "Node", "member": "GROUP_RUNETXT", "children": [
            {"class": "Sprite", "image": "COMMON_RUNE.png", "position": [320, 660], "scale": 0.5}],
         "timelines": {"ANI_RUNETXTIN": grow_in(STEP)}},
        {"class": "Node", "member": "GROUP_OK", "visible": False, "children": [
            menu(item("BTN_OK_SBR", "OK_SBR", 320, 240)), label("LAB_OK_SBR", 320, 240, 26)],
         "timelines": {"ANI_OKIN": shown_at_start(), "ANI_OKIN_POST": shown_at_start()}},
        # The posting button works once a posting popup has been offered.
        {"class": "Node", "member": "GROUP_POSTING", "visible": False, "children": [
            menu(dict(item("BTN_POSTING_SBR", "POSTING_SBR", 320, 140), enabled=False))],
         "timelines": {"ANI_OKIN_POST": shown_at_start()}},
        {"class": "Node", "member": "GROUP_HELPER", "visible": False, "children": helper,
         "timelines": {"ANI_HELPER_POINT": shown_at_start(), "ANI_HELPER_ADD": shown_at_start()}},
    ]
    # The two helper timelines each show their own buttons.
    helper[-2]["timelines"] = {"ANI_HELPER_POINT": shown_at_start()}
    helper[-1]["timelines"] = {"ANI_HELPER_ADD": shown_at_start()}
    sequences = [("ANI_GOLDIN", STEP), ("ANI_EXPIN", STEP), ("ANI_RUNETXTIN", STEP),
                 ("ANI_OKIN", BUTTON_IN), ("ANI_OKIN_POST", BUTTON_IN), ("ANI_NOMALOUT", OUT_LENGTH),
                 ("ANI_POSTOUT", OUT_LENGTH), ("ANI_HELPER_POINT", STEP), ("ANI_HELPER_ADD", STEP)]
    layout = {"layout": 1, "root": {"class": root, "size": SCREEN, "children": children},
              "sequences": [{"name": n, "length": t} for n, t in sequences], "autoplay": None}
    members = {m: "Label" for m in [
        "TXT_AREA_NAME_SBR", "TXT_SAREA_NAME_SBR", "TXT_GETGOLD_SBR", "TXT_GETEXP_SBR", "TXT_CHA_RANK_SBR",
        "TXT_REMAIN_EXP_SBR", "LAB_NORUNE_SBR", "LAB_HELPER_TITLE_SBR", "TXT_HELPER_NICKNAME",
        "TXT_HELPER_LASTTIME", "TXT_HELPER_RANK", "TXT_HELPER_RSHIP", "TXT_CICON_LEVEL_SBR",
        "TXT_GET_FPOINT_SBR", "TXT_RECENT_FPOINT_SBR", "TXT_FPOINT_LIMIT_SBR", "LAB_OK_SBR",
        "LAB_FPOINT_OK_SBR", "LAB_CHA_RANK_SBR", "LAB_REMAIN_EXP_SBR", "LAB_GET_FPOINT1_SBR",
        "LAB_GET_FPOINT2_SBR", "LAB_RECENT_FPOINT_SBR", "TXT_MAX_FPOINT_SBR", "LAB_NOTICE_ADDFRIEND_SBR",
        "LAB_ADDFRIEND_YES_SBR", "LAB_ADDFRIEND_NO_SBR"]}
    members.update({"SLB_CHA_EXP_SBR": "kvGaugeSprite", "GROUP_FIRSTCLEAR": "Node",
                    "SPR_CICON_IMAGE_SBR": "Sprite", "SPR_CICON_TYPE_SBR": "Sprite",
                    "BTN_POSTING_SBR": "MenuItemImage", "BTN_OK_SBR": "MenuItemImage",
                    "BTN_FPOINT_OK_SBR": "MenuItemImage", "BTN_ADDFRIEND_YES_SBR": "MenuItemImage",
                    "BTN_ADDFRIEND_NO_SBR": "MenuItemImage", "BTN_CICON_SELECT_SBR": "MenuItemImage",
                    "GROUP_OK": "Node", "GROUP_HELPER": "Node", "GROUP_FPOINT_OK": "Node",
                    "GROUP_ADDFRIEND": "Node"})
    for k in range(RUNE_SLOTS):
        members["GROUP_GETRUNE%d" % (k + 1)] = "Node"
    contract = {"root": root, "members": members,
                "selectors": ["OK_SBR", "FPOINT_OK_SBR", "ADDFRIEND_YES_SBR", "ADDFRIEND_NO_SBR",
                              "CICON_SELECT_SBR", "POSTING_SBR"],
                "sequences": [{"name": n, "flowCritical": True} for n, _ in sequences], "sizes": {}}
    return layout, contract


def first_clear(tutorial):
    root = "POPUP_BATTLE_FIRSTCLEAR_LAYER"
    children = [
        {"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
        label("LAB_CLEAR_REWARD_SBR", 320, 720, 30),
        label("LAB_CLEAR_REWARD2_SBR", 320, 660, 24),
        label("TXT_CLEAR_REWARD_SBR", 320, 600, 28),
        menu(item("CLEAR_OK_SBR", "CLEAR_OK_SBR", 320, 440)),
        label("LAB_CLEAR_OK_SBR", 320, 440, 26),
    ]
    if tutorial:
        children.append({"class": "Sprite", "image": "TUTO_ARROW.png", "position": [320, 500]})
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "children": children,
                       "timelines": {"FIRSTCLEAR": {"scale": [[0, 0.2], [FIRSTCLEAR, 1.0, "backOut"]]},
                                     "FIRSTCLEAR_CLOSE": {"scale": [[0, 1.0], [FIRSTCLEAR_CLOSE, 0.0]],
                                                          "visible": [[FIRSTCLEAR_CLOSE, False]]}}},
              "sequences": [{"name": "FIRSTCLEAR", "length": FIRSTCLEAR},
                            {"name": "FIRSTCLEAR_CLOSE", "length": FIRSTCLEAR_CLOSE}],
              "autoplay": None}
    contract = {"root": root,
                "members": {"LAB_CLEAR_REWARD_SBR": "Label", "LAB_CLEAR_REWARD2_SBR": "Label",
                            "LAB_CLEAR_OK_SBR": "Label", "TXT_CLEAR_REWARD_SBR": "Label",
                            "CLEAR_OK_SBR": "MenuItemImage"},
                "selectors": ["CLEAR_OK_SBR"],
                "sequences": [{"name": "FIRSTCLEAR", "flowCritical": False},
                              {"name": "FIRSTCLEAR_CLOSE", "flowCritical": True}],
                "sizes": {}}
    return layout, contract


def level_up(tutorial):
    root = "POPUP_BATTLE_LEVELUP_LAYER"
    children = [
        {"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
        {"class": "Sprite", "image": "RANK_UP_TITLE.png", "position": [320, 760]},
        label("TXT_REWARD_UP_SBR", 320, 660, 26),
        label("TXT_REWARD_RECENT_SBR", 320, 610, 24),
        label("LAB_FULL_STAMINA_SBR", 320, 560, 20),
        menu(item("BTN_LEVELUP_OK_SBR", "LEVELUP_OK_SBR", 320, 440)),
    ]
    if tutorial:
        children.append({"class": "Sprite", "image": "TUTO_ARROW.png", "position": [320, 500]})
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "children": children,
                       "timelines": {"ANI_RANKUP_START": {"opacity": [[0, 0], [RANKUP_START, 255]]}}},
              "sequences": [{"name": "ANI_RANKUP_START", "length": RANKUP_START}], "autoplay": None}
    contract = {"root": root,
                "members": {"TXT_REWARD_UP_SBR": "Label", "TXT_REWARD_RECENT_SBR": "Label",
                            "LAB_FULL_STAMINA_SBR": "Label", "BTN_LEVELUP_OK_SBR": "MenuItemImage"},
                "selectors": ["LEVELUP_OK_SBR"],
                "sequences": [{"name": "ANI_RANKUP_START", "flowCritical": False}], "sizes": {}}
    return layout, contract


def rune():
    root = "COMMON_RUNE_LAYER"
    children = [
        {"class": "Sprite", "member": "IMG_CICON_IMAGE_SBR", "image": "CM_CARD_ICON.png", "position": [48, 48],
         "visible": False, "timelines": {"ANI_CHANGE_OFF": shown_at_start()}},
        {"class": "Sprite", "member": "SPR_CICON_TYPE_SBR", "image": "CM_ATTR_ICON.png", "position": [83, 83],
         "visible": False, "timelines": {"ANI_CHANGE_OFF": shown_at_start()}},
        dict(label("TXT_CICON_LEVEL_SBR", 48, 8, 18), visible=False,
             timelines={"ANI_CHANGE_OFF": shown_at_start()}),
        {"class": "Sprite", "member": "SPR_GETRUNE1_SBR", "image": "COMMON_RUNE.png", "position": [48, 48],
         "timelines": {"ANI_CHANGE_OFF": {"opacity": [[0, 255], [CHANGE, 0]]}}},
        {"class": "Sprite", "member": "SPR_GETRUNE1_SBR2", "image": "COMMON_RUNE.png", "position": [48, 48],
         "opacity": 0, "blend": "additive",
         "timelines": {"ANI_CHANGE_ON": {"opacity": [[0, 0], [CHANGE, 255]], "scale": [[0, 1.0], [CHANGE, 1.3]]},
                       "ANI_CHANGE_OFF": {"opacity": [[0, 255], [CHANGE, 0]]}}},
        menu(item("BTN_CICON_SELECT_SBR", "CICON_SELECT_SBR", 48, 48, "CM_CARD_ICON")),
    ]
    layout = {"layout": 1, "root": {"class": root, "size": [96, 96], "children": children},
              "sequences": [{"name": "ANI_CHANGE_ON", "length": CHANGE},
                            {"name": "ANI_CHANGE_OFF", "length": CHANGE}],
              "autoplay": None}
    contract = {"root": root,
                "members": {"SPR_GETRUNE1_SBR": "Sprite", "SPR_GETRUNE1_SBR2": "Sprite",
                            "IMG_CICON_IMAGE_SBR": "Sprite", "SPR_CICON_TYPE_SBR": "Sprite",
                            "TXT_CICON_LEVEL_SBR": "Label", "BTN_CICON_SELECT_SBR": "MenuItemImage"},
                "selectors": ["CICON_SELECT_SBR"],
                "sequences": [{"name": "ANI_CHANGE_ON", "flowCritical": True},
                              {"name": "ANI_CHANGE_OFF", "flowCritical": True}],
                "sizes": {}}
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        table["RANK_UP_TITLE.png"] = [400, 80]
        table["TUTO_ARROW.png"] = [64, 64]


def main():
    layoutfiles.write(OUT, "SCENE_BATTLE_RESULT.ccbi", *result_scene())
    layoutfiles.write(OUT, "POPUP_BATTLE_FIRSTCLEAR.ccbi", *first_clear(False))
    layoutfiles.write(OUT, "POPUP_TUTO_FIRSTCLEAR.ccbi", *first_clear(True))
    layoutfiles.write(OUT, "POPUP_BATTLE_LEVELUP.ccbi", *level_up(False))
    layoutfiles.write(OUT, "POPUP_TUTO_LEVELUP.ccbi", *level_up(True))
    layoutfiles.write(OUT, "COMMON_RUNE.ccbi", *rune())
    images()


if __name__ == "__main__":
    main()
