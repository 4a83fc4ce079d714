#!/usr/bin/env python3
"""Writes the battle flow's layouts (the battle's main layout with its battlefield nodes, the top bar,
the attack, clear and defeat overlays, the wave banners, the in-battle shop and the battle maps) and
their contracts into Resources/data/, and adds their images to Resources/images.json. Run from the
repository root after editing the tables.

Sequence lengths are part of the battle's timing (tests read them), so change them with care."""
import os

import layoutfiles
from buttons import image_button

OUT = os.path.join("Resources", "data")
SCREEN = [640, 1136]
BLOCK = [90, 90]

# name -> length in seconds
TURN_LOOK = 0.3       # "ANI_ACTIONTURN", "ANI_PUZZLETURN"
MONSTER_DAMAGE = 0.3  # "ANI_MONSTERDAMAGE"
ATTACK_IN = 0.3       # "AttackTurn1_Attack": the attack overlay comes in (the card turn waits for it)
ATTACK_OUT = 0.3      # "AttackTurn2_Attack"
BANNER = 1.0          # "ANI_STAGENUM_IN"
CLEAR = 1.5           # "clear"
GAMEOVER = 1.5        # "GAMEOVER"
GAMEOVER_GUIDE = 1.0  # "GAMEOVER_GUIDE"
MAP_MOVE = 0.5        # "move"
MAP_EFFECT = 2.0      # "loop" of the map effect
COUNT_PULSE = 0.2     # "GOLD_COUNT", "RUNE_COUNT" of the top bar
BUFF_START = 0.2      # "start" of a party-buff icon
BUFF_ICON = [40, 40]
BUFF_ICONS = 7        # pictures of the fixture buffs

BOARD_ORIGIN = [5, 300]
MONSTER_ROWS = [0, 260]  # the position table's rows stand above the board
CARD_Y = 170

BATTLEFIELD = ["BG_LAYER", "BG_EFFECT_LAYER", "BACK_MON_LAYER", "FRONT_MON_LAYER", "BOSS_MON_LAYER",
               "ATTACK_EFFECT_LAYER_B", "ATTACK_EFFECT_LAYER", "ATTACK_EFFECT_LAYER_M",
               "DAMAGE_EFFECT_LAYER", "SKILL_ACTIVE_LAYER", "GAUGE_LAYER", "MONSTER_TARGET_LAYER"]
MAPS = {1: "BATTLE_MAP_01.ccbi", 2: "BATTLE_MAP_02.ccbi", 3: "BATTLE_MAP_03.ccbi"}
MAP_EFFECT_FILE = "BATTLE_MAP_EF_01.ccbi"
LINKS = ["PSUMMON_BGO", "CONS_BGO", "ORGA_BGO", "BATTLE_BGO"]
OPEN = 0.2  # the popups' "OPEN"


def seq(name, length):
    return {"name": name, "length": length}


def contract_of(root, members, selectors, sequences, sizes=None):
    return {"root": root, "members": members, "selectors": selectors,
            "sequences": [s["name"] for s in sequences], "sizes": sizes or {}}


def main_layout():
    children, members = [], {}
    for name in BATTLEFIELD:
        node = {"class": "Node", "member": name, "size": SCREEN}
        if name.endswith("MON_LAYER"):
            node["position"] = MONSTER_ROWS
        if name == "MONSTER_TARGET_LAYER":
            node["z"] = 10
        children.append(node)
        members[name] = "Node"
    blocks = [{"class": "Sprite", "image": "BT_BLOCK_%d.png" % k, "tag": k, "anchor": [0, 0]}
              for k in range(1, 6)]
    slots = [{"class": "Node", "size": [100, 100], "position": [8 + 104 * i, CARD_Y]} for i in range(6)]
    puzzle = {"class": "kvPuzzleFieldLayer", "member": "PUZZLE_LAYER", "size": SCREEN, "z": 5, "children": [
        {"class": "Node", "member": "blockInfos", "visible": False, "children": blocks},
        {"class": "Layer", "member": "CARD_LAYER", "size": [640, 120], "children": slots},
        {"class": "kvBoardLayer", "member": "boardLayer", "position": BOARD_ORIGIN, "size": [630, 450]},
        {"class": "NineSliceSprite", "member": "GrayLayer", "image": "BT_BOARD_GRAY.png",
         "position": BOARD_ORIGIN, "anchor": [0, 0], "size": [630, 450], "visible": False},
    ]}
    children.append(puzzle)
    members.update({"PUZZLE_LAYER": "kvPuzzleFieldLayer", "blockInfos": "Node", "CARD_LAYER": "Layer",
                    "boardLayer": "kvBoardLayer", "GrayLayer": "NineSliceSprite"})
    children.append({"class": "Node", "member": "STATE_LAYER", "size": SCREEN, "z": 20})
    members["STATE_LAYER"] = "Node"
    for name, x in (("TXT_RECENT_STAGE", 560), ("TXT_MAX_STAGE", 600)):
        children.append({"class": "Label", "member": name, "text": "1", "fontSize": 20,
                         "position": [x, 1100], "z": 21})
        members[name] = "Label"
    for i in range(1, 7):
        name = "USER_BUFF_LAYER%d" % i
        children.append({"class": "Node", "member": name, "position": [20 + 44 * (i - 1), 780], "z": 21})
        members[name] = "Node"
    tracks = {"ANI_ACTIONTURN": {"opacity": [[0, 255], [TURN_LOOK, 200]]},
              "ANI_PUZZLETURN": {"opacity": [[0, 200], [TURN_LOOK, 255]]},
              "ANI_MONSTERDAMAGE": {"position": [[0, [0, 0]], [MONSTER_DAMAGE / 2, [0, -6]],
                                                 [MONSTER_DAMAGE, [0, 0]]]}}
    sequences = [seq("ANI_ACTIONTURN", TURN_LOOK), seq("ANI_PUZZLETURN", TURN_LOOK),
                 seq("ANI_MONSTERDAMAGE", MONSTER_DAMAGE)]
    layout = {"layout": 1, "root": {"class": "kvBattleLayer", "size": SCREEN, "timelines": tracks,
                                    "children": children},
              "sequences": sequences, "autoplay": None}
    return layout, contract_of("kvBattleLayer", members, [], sequences)


def overlay(root, sequences, children=None, members=None, selectors=None, size=SCREEN):
    tracks = {s["name"]: {"opacity": [[0, 0], [s["length"] / 2, 255], [s["length"], 255]]}
              for s in sequences}
    layout = {"layout": 1, "root": {"class": root, "size": size, "children": [
        {"class": "LayerColor", "fill": [0, 0, 0, 160], "size": size, "opacity": 0, "timelines": tracks}]
        + (children or [])}, "sequences": sequences, "autoplay": None}
    return layout, contract_of(root, members or {}, selectors or [], sequences)


def top_info_layout():
    children = [
        {"class": "Label", "member": "TXT_BATTLE_GETMONEY_BTI", "text": "0", "fontSize": 22,
         "position": [90, 1110]},
        {"class": "Label", "member": "TXT_BATTLE_GETRUNE_BTI", "text": "0", "fontSize": 22,
         "position": [220, 1110]},
        {"class": "Node", "member": "CONTINUE_GROUP", "position": [330, 1110], "visible": False, "children": [
            stroke("LAB_SUCCEED_BTI", "", [0, 0], 18),
            {"class": "Label", "member": "TXT_CONTINUENUM_BTI", "text": "0", "fontSize": 22,
             "position": [70, 0]}]},
        {"class": "Menu", "children": [
            {"class": "MenuItemImage", "member": "BTN_BATTLE_MENU_BTI", "selector": "BATTLE_MENU_BTI",
             "normal": "CM_BTN_L.png", "selected": "CM_BTN_L_ON.png", "disabled": "CM_BTN_L_OFF.png",
             "scale": 0.4, "position": [590, 1110]}]},
    ]
    members = {"TXT_BATTLE_GETMONEY_BTI": "Label", "TXT_BATTLE_GETRUNE_BTI": "Label", "CONTINUE_GROUP": "Node",
               "TXT_CONTINUENUM_BTI": "Label", "BTN_BATTLE_MENU_BTI": "MenuItemImage",
               "LAB_SUCCEED_BTI": "StrokeLabel"}
    sequences = [seq("GOLD_COUNT", COUNT_PULSE), seq("RUNE_COUNT", COUNT_PULSE)]
    tracks = {"GOLD_COUNT": {"scale": [[0, 1.0], [COUNT_PULSE / 2, 1.2], [COUNT_PULSE, 1.0]]},
              "RUNE_COUNT": {"scale": [[0, 1.0], [COUNT_PULSE / 2, 1.2], [COUNT_PULSE, 1.0]]}}
    children[0]["timelines"] = {"GOLD_COUNT": tracks["GOLD_COUNT"]}
    children[1]["timelines"] = {"RUNE_COUNT": tracks["RUNE_COUNT"]}
    layout = {"layout": 1, "root": {"class": "kvBattleGUILayer", "size": SCREEN, "children": children},
              "sequences": sequences, "autoplay": None}
    return layout, contract_of("kvBattleGUILayer", members, ["BATTLE_MENU_BTI"], sequences)


def banner_layout(boss):
    children = [{"class": "Label", "member": "TXT_STAGENUM_BST", "text": "1", "fontSize": 48,
                 "position": [280, 600]},
                {"class": "Label", "member": "TXT_STAGENUMTOTAL_BST", "text": "1", "fontSize": 48,
                 "position": [360, 600]}]
    if boss:
        children, members = [], {}
    else:
        members = {"TXT_STAGENUM_BST": "Label", "TXT_STAGENUMTOTAL_BST": "Label"}
    return overlay("BATTLE_STAGE_LAYER", [seq("ANI_STAGENUM_IN", BANNER)], children, members)


def buff_icon_layout():
    """One party-buff icon: the buff's picture and its turns as two digit pictures."""
    children = [
        {"class": "Sprite", "member": "SPR_BICON_BBR", "image": "BT_BUFF_FRAME.png",
         "position": [BUFF_ICON[0] / 2, BUFF_ICON[1] / 2]},
        {"class": "Sprite", "member": "SPR_TURN_BBR", "image": "NUM_COMMON_0.png", "scale": 0.5,
         "position": [BUFF_ICON[0] - 7, 8]},
        {"class": "Sprite", "member": "SPR_TURN2_BBR", "image": "NUM_COMMON_0.png", "scale": 0.5,
         "position": [BUFF_ICON[0] - 21, 8], "visible": False},
    ]
    sequences = [seq("start", BUFF_START)]
    layout = {"layout": 1, "root": {"class": "BATTLE_BUFF_R_LAYER", "size": BUFF_ICON, "children": children,
                                    "timelines": {"start": {"scale": [[0, 0.6], [BUFF_START, 1.0]]}}},
              "sequences": sequences, "autoplay": None}
    members = {"SPR_BICON_BBR": "Sprite", "SPR_TURN_BBR": "Sprite", "SPR_TURN2_BBR": "Sprite"}
    return layout, contract_of("BATTLE_BUFF_R_LAYER", members, [], sequences)


def write_rune_atlas():
    """The puzzle atlas with the rune picture the top bar's fly-out uses."""
    layoutfiles.write_atlas(OUT, "ATLAS_PZ.plist", "ATLAS_PZ.png", [("PZ_IC_RUNE_1.png", 0, 0, 48, 48)])


def stroke(member, text, position, size=24):
    return {"class": "StrokeLabel", "member": member, "text": text, "font": "Bold", "fontSize": size,
            "strokeColor": [60, 30, 10], "strokeSize": 2, "position": position}


def gameover_layout():
    """The defeat overlay with its four links (a caption over each button)."""
    children, members = [], {}
    items = []
    for i, link in enumerate(LINKS):
        x = 110 + 140 * i
        items.append({"class": "MenuItemImage", "member": "BTN_" + link, "selector": link,
                      "normal": "CM_BTN_L.png", "selected": "CM_BTN_L_ON.png", "disabled": "CM_BTN_L_OFF.png",
                      "scale": 0.5, "position": [x, 300]})
        children.append(stroke("LAB_" + link, "", [x, 300], 18))
        members["BTN_" + link] = "MenuItemImage"
        members["LAB_" + link] = "StrokeLabel"
    return overlay("BATTLE_GAMEOVER_LAYER", [seq("GAMEOVER", GAMEOVER), seq("GAMEOVER_GUIDE", GAMEOVER_GUIDE)],
                   [{"class": "Menu", "children": items}] + children, members, list(LINKS))


def gameover_popup_layout():
    """The continue-or-stop question: price, Voz held, and the two buttons with their captions."""
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                stroke("LAB_TITLE_POR", "", [320, 720], 28), stroke("LAB_USERRUA_POR", "", [320, 640]),
                stroke("LAB_DESC1_POR", "", [320, 600]), stroke("LAB_DESC2_POR", "", [320, 570]),
                stroke("LAB_RECENTRUA_POR", "", [240, 510]), stroke("TXT_RECENTRUA_POR", "", [400, 510]),
                {"class": "kvMenu", "children": [image_button("BTN_CONTINUE_POR", "CONTINUE_POR", 200, 420),
                                                 image_button("BTN_STOP_POR", "STOP_POR", 440, 420)]},
                stroke("LAB_CONTINUE_POR", "", [200, 420]), stroke("LAB_STOP_POR", "", [440, 420])]
    members = {m: "StrokeLabel" for m in ("LAB_TITLE_POR", "LAB_USERRUA_POR", "LAB_DESC1_POR", "LAB_DESC2_POR",
                                          "LAB_RECENTRUA_POR", "TXT_RECENTRUA_POR", "LAB_CONTINUE_POR",
                                          "LAB_STOP_POR")}
    members.update({"BTN_CONTINUE_POR": "MenuItemImage", "BTN_STOP_POR": "MenuItemImage"})
    sequences = [seq("OPEN", OPEN)]
    layout = {"layout": 1, "root": {"class": "POPUP_GAMEOVER_LAYER", "size": SCREEN,
                                    "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN, 255]]}},
                                    "children": children},
              "sequences": sequences, "autoplay": None}
    contract = contract_of("POPUP_GAMEOVER_LAYER", members, ["CONTINUE_POR", "STOP_POR"], [])
    contract["sequences"] = [{"name": "OPEN", "flowCritical": True}]
    return layout, contract


def menu_popup_layout():
    """The battle menu: names, wave, the two sound switches (an on and an off button each), give up."""
    def item(member, selector, position):
        return image_button(member, selector, *position)
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                stroke("TXT_AREANAME_PBM", "", [320, 740], 26), stroke("TXT_SAREANAME_PBM", "", [320, 700]),
                stroke("TXT_RECENT_STAGE_PBM", "1", [290, 660]), stroke("TXT_MAX_STAGE_PBM", "1", [350, 660]),
                {"class": "kvMenu", "children": [
                    item("BTN_BGSOUND_ON", "BGSOUND_ON", [200, 580]), item("BTN_BGSOUND_OFF", "BGSOUND_OFF", [200, 580]),
                    item("BTN_EFSOUND_ON", "EFSOUND_ON", [440, 580]), item("BTN_EFSOUND_OFF", "EFSOUND_OFF", [440, 580]),
                    item("BTN_YES_POPUP", "YES_POPUP", [200, 420]), item("BTN_NO_POPUP", "NO_POPUP", [440, 420])]}]
    members = {m: "StrokeLabel" for m in ("TXT_AREANAME_PBM", "TXT_SAREANAME_PBM", "TXT_RECENT_STAGE_PBM",
                                          "TXT_MAX_STAGE_PBM")}
    members.update({m: "MenuItemImage" for m in ("BTN_BGSOUND_ON", "BTN_BGSOUND_OFF", "BTN_EFSOUND_ON",
                                                 "BTN_EFSOUND_OFF")})
    sequences = [seq("OPEN", OPEN)]
    layout = {"layout": 1, "root": {"class": "POPUP_BATTLE_MENU_LAYER", "size": SCREEN,
                                    "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN, 255]]}},
                                    "children": children},
              "sequences": sequences, "autoplay": None}
    contract = contract_of("POPUP_BATTLE_MENU_LAYER", members,
                           ["BGSOUND_ON", "BGSOUND_OFF", "EFSOUND_ON", "EFSOUND_OFF", "YES_POPUP", "NO_POPUP"], [])
    contract["sequences"] = [{"name": "OPEN", "flowCritical": True}]
    return layout, contract


def shop_layout():
    close = {"class": "Menu", "children": [
        {"class": "MenuItemImage", "member": "BTN_CLOSE", "selector": "onClose", "normal": "CM_BTN_L.png",
         "selected": "CM_BTN_L_ON.png", "disabled": "CM_BTN_L_OFF.png", "scale": 0.5,
         "position": [560, 900]}]}
    layout = {"layout": 1, "root": {"class": "POPUP_BATTLE_SHOP_LAYER", "size": SCREEN, "children": [
        {"class": "LayerColor", "fill": [0, 0, 0, 200], "size": SCREEN}, close]},
        "sequences": [], "autoplay": None}
    return layout, contract_of("POPUP_BATTLE_SHOP_LAYER", {"BTN_CLOSE": "MenuItemImage"}, ["onClose"], [])


def map_layout(k):
    sequences = [seq("move", MAP_MOVE)]
    layout = {"layout": 1, "root": {"class": "kvCCBLayer", "size": SCREEN, "timelines": {
        "move": {"position": [[0, [0, 0]], [MAP_MOVE / 2, [0, -20]], [MAP_MOVE, [0, 0]]]}}, "children": [
        {"class": "Sprite", "image": "BT_MAP_%02d.png" % k, "anchor": [0, 0], "position": [0, 560]}]},
        "sequences": sequences, "autoplay": None}
    return layout, contract_of("kvCCBLayer", {}, [], sequences)


def map_effect_layout():
    sequences = [seq("loop", MAP_EFFECT)]
    layout = {"layout": 1, "root": {"class": "kvCCBLayer", "size": SCREEN, "children": [
        {"class": "LayerColor", "fill": [255, 255, 255, 40], "size": [640, 576], "position": [0, 560],
         "timelines": {"loop": {"opacity": [[0, 20], [MAP_EFFECT / 2, 60], [MAP_EFFECT, 20]]}}}]},
        "sequences": sequences, "autoplay": "loop"}
    contract = contract_of("kvCCBLayer", {}, [], sequences)
    contract["autoplay"] = "loop"
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        for k in range(1, 6):
            table["BT_BLOCK_%d.png" % k] = BLOCK
        table["BT_BOARD_GRAY.png"] = [64, 64]
        table["BT_BUFF_FRAME.png"] = BUFF_ICON
        for k in range(1, BUFF_ICONS + 1):
            table["BT_BUFF_ICON_%d.png" % k] = BUFF_ICON
        table["ATLAS_PZ.png"] = [48, 48]
        for k in MAPS:
            table["BT_MAP_%02d.png" % k] = [640, 576]


def main():
    layoutfiles.write(OUT, "SCENE_BATTLE_MAIN.ccbi", *main_layout())
    layoutfiles.write(OUT, "BATTLE_TOP_INFO.ccbi", *top_info_layout())
    layoutfiles.write(OUT, "BATTLE_ATTACK.ccbi", *overlay("kvCCBLayer", [seq("AttackTurn1_Attack", ATTACK_IN),
                                                                        seq("AttackTurn2_Attack", ATTACK_OUT)]))
    layoutfiles.write(OUT, "BATTLE_CLEAR.ccbi", *overlay("kvCCBLayer", [seq("clear", CLEAR)]))
    layoutfiles.write(OUT, "BATTLE_GAMEOVER.ccbi", *gameover_layout())
    layoutfiles.write(OUT, "BATTLE_STAGE.ccbi", *banner_layout(False))
    layoutfiles.write(OUT, "BATTLE_BOSS_STAGE.ccbi", *banner_layout(True))
    layoutfiles.write(OUT, "POPUP_GAMEOVER.ccbi", *gameover_popup_layout())
    layoutfiles.write(OUT, "POPUP_BATTLE_MENU.ccbi", *menu_popup_layout())
    for k, name in MAPS.items():
        layoutfiles.write(OUT, name, *map_layout(k))
    layoutfiles.write(OUT, MAP_EFFECT_FILE, *map_effect_layout())
    layoutfiles.write(OUT, "BATTLE_BUFF_R.ccbi", *buff_icon_layout())
    write_rune_atlas()
    images()


if __name__ == "__main__":
    main()
