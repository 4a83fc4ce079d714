#!/usr/bin/env python3
"""Writes the puzzle board's layouts (blocks, chain looks, the timer and HP gauges, the combo and
chain counters), the party's (card icon, skill-idle look, aim marker, card hits) and their contracts into Resources/data/, and adds their images to
Resources/images.json. Run from the repository root after editing the tables.

Sequence lengths are part of the board's timing (tests read them), so change them with care."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
KINDS = range(1, 6)
BLOCK = [90, 90]

# name -> length in seconds
BLOCK_CHANGE = 0.3   # "ANI_TO%d%d"
BLOCK_RESET = 0.4    # "ANI_RESET%d%d"
BLOCK_GREY = 0.2     # "ANI_TOGRAY%d", "ANI_TONORMAL%d"
CHAIN_IN = 0.3       # "ANI_LENGTH_IN" and the like
CHAIN_BURST = 0.5    # "ANI_LENGTH_1" and the like
COMBO_IN = 0.6
COMBONUS_IN = 0.3
COMBONUS_OUT = 0.3
CHAIN_COUNTER_IN = 0.6
TIME_ALERT = 4.0
HP_POP = 0.5
TURN_LOOK = 0.3

DIGIT = [40, 50]

CARD_ICON = [100, 100]
CARD_UP = 0.2        # "ANI_CARD_UP", "ANI_CARD_DOWN"
CARD_ATTACK = 0.3    # "ANI_CARD_ATTACK", "ANI_SKILL_ATTACK"
SKILL_IDLE = 1.0     # "ANI_SKILL_IDEL"
AIM_TARGETING = 0.5  # "targeting"
AIM_ATTACK = 0.2     # "attack"
HIT_NORMAL = 0.4     # "ATTACK_NORMAL": the hit look on a monster
HIT_CHAIN = 0.6      # "ATTACK_CHAIN"
HIT_LETTERS = "RSGPB"
# Active-skill stages: the effect is applied when a hit's "start" ends.
SKILL_AIM = 0.4      # "start" of the aim on the caster
SKILL_SHOT = 0.3     # "start" of the shot
SKILL_HIT = 0.5      # "start" of a hit on monsters or on the party
DEBUFF_START = 0.5   # a debuff's look on its monster
DEBUFF_END = 0.3
SKILL_EFFECTS = [("BATTLE_SKILL_AIM.ccbi", 21, [("start", SKILL_AIM)]),
                 ("BATTLE_SKILL_SHOT.ccbi", 22, [("start", SKILL_SHOT)]),
                 ("BATTLE_SKILL_HIT.ccbi", 23, [("start", SKILL_HIT)]),
                 ("BATTLE_SKILL_HEAL.ccbi", 24, [("start", SKILL_HIT)])] + \
                [("BATTLE_DEBUFF_%s%s.ccbi" % (side, boss), 25 if side == "B" else 26,
                  [("start", DEBUFF_START), ("end", DEBUFF_END)]) for side in "BF" for boss in ("", "_BOSS")]


def seq(name, length):
    return {"name": name, "length": length}


def block_layout():
    """A flash over the block for colour changes and a grey veil for the grey look. The layer is
    hidden while it shows nothing, so that a block at rest draws only its picture."""
    sequences, flash, veil, root = [], {}, {}, {}
    for old in KINDS:
        for new in KINDS:
            for fmt, length in (("ANI_TO%d%d", BLOCK_CHANGE), ("ANI_RESET%d%d", BLOCK_RESET)):
                name = fmt % (old, new)
                sequences.append(seq(name, length))
                flash[name] = {"opacity": [[0, 0], [length / 2, 255], [length, 0]],
                               "visible": [[0, True], [length, False]]}
                root[name] = {"visible": [[0, True], [length, False]]}
    for k in KINDS:
        sequences.append(seq("ANI_TOGRAY%d" % k, BLOCK_GREY))
        veil["ANI_TOGRAY%d" % k] = {"opacity": [[0, 0], [BLOCK_GREY, 160]], "visible": [[0, True]]}
        root["ANI_TOGRAY%d" % k] = {"visible": [[0, True]]}
        sequences.append(seq("ANI_TONORMAL%d" % k, BLOCK_GREY))
        veil["ANI_TONORMAL%d" % k] = {"opacity": [[0, 160], [BLOCK_GREY, 0]],
                                      "visible": [[0, True], [BLOCK_GREY, False]]}
        root["ANI_TONORMAL%d" % k] = {"visible": [[0, True], [BLOCK_GREY, False]]}
    layout = {"layout": 1,
              "root": {"class": "kvBlockLayer", "size": BLOCK, "visible": False, "timelines": root,
                       "children": [
                  {"class": "Sprite", "image": "images/CD_BT_EF_1_0001.png", "opacity": 0,
                   "visible": False, "position": [45, 45], "timelines": flash},
                  {"class": "LayerColor", "fill": [40, 40, 40, 255], "size": BLOCK, "opacity": 0,
                   "visible": False, "timelines": veil}]},
              "sequences": sequences, "autoplay": None}
    contract = {"root": "kvBlockLayer", "members": {}, "selectors": [],
                "sequences": [s["name"] for s in sequences], "sizes": {}}
    return layout, contract


CHAIN_LOOKS = ["LENGTH", "DOUBLE", "ACROSS"]


def chain_effect_layout():
    sequences, tracks, root = [], {}, {}
    for look in CHAIN_LOOKS:
        sequences.append(seq("ANI_%s_IN" % look, CHAIN_IN))
        tracks["ANI_%s_IN" % look] = {"opacity": [[0, 0], [CHAIN_IN, 255]],
                                      "scale": [[0, 0.5], [CHAIN_IN, 1.0]]}
        for part in ("1", "2"):
            name = "ANI_%s_%s" % (look, part)
            sequences.append(seq(name, CHAIN_BURST))
            tracks[name] = {"opacity": [[0, 255], [CHAIN_BURST, 0]],
                            "scale": [[0, 1.0], [CHAIN_BURST, 2.0]]}
            root[name] = {"visible": [[CHAIN_BURST, False]]}
    layout = {"layout": 1,
              "root": {"class": "kvChainEffectLayer", "size": BLOCK, "timelines": root, "children": [
                  {"class": "Sprite", "image": "images/CD_BT_EF_1_0001.png", "opacity": 0,
                   "position": [45, 45], "timelines": tracks}]},
              "sequences": sequences, "autoplay": None}
    contract = {"root": "kvChainEffectLayer", "members": {}, "selectors": [],
                "sequences": [{"name": s["name"], "flowCritical": False} for s in sequences],
                "sizes": {}}
    return layout, contract


def digits(prefix, suffix):
    """The before and after digit pairs: tens on the left, units on the right."""
    size = [2 * DIGIT[0], DIGIT[1]]
    nodes, members = [], {}
    for when, y in (("BEFORE", DIGIT[1] / 2), ("AFTER", DIGIT[1] / 2)):
        for place, x in (("2", DIGIT[0] / 2), ("1", DIGIT[0] * 1.5)):
            name = "SPR_%s%s%s_%s" % (when, prefix, place, suffix)
            # No image of their own: the counter sets the digits.
            nodes.append({"class": "Sprite", "id": name, "member": name, "position": [x, y]})
            members[name] = "Sprite"
    return size, nodes, members


def counter_layout(root, prefix, suffix, sequences):
    """The digits pop in with the whole counter; the file stays small, since counters are read
    during play."""
    size, nodes, members = digits(prefix, suffix)
    tracks = {name: {"scale": [[0, 2], [length / 2, 1, "backOut"]],
                     "opacity": [[0, 0], [length / 4, 255]]}
              for name, length in sequences}
    for node in nodes:
        del node["id"]
    layout = {"layout": 1,
              "root": {"class": root, "size": size, "timelines": tracks, "children": nodes},
              "sequences": [seq(n, l) for n, l in sequences], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [],
                "sequences": [{"name": n, "flowCritical": True} for n, _ in sequences],
                "sizes": {}}
    return layout, contract


TIMEHP = [640, 70]


def timehp_layout():
    gauge = lambda member, image, y, visible=True: {
        "class": "kvGaugeSprite", "member": member, "image": image, "anchor": [0, 0.5],
        "position": [20, y], "visible": visible}
    frame_tracks = {
        "ANI_HP_ACTIONTURN": {"opacity": [[0, 0], [TURN_LOOK, 255]]},
        "ANI_HP_PUZZLETURN": {"opacity": [[0, 255], [TURN_LOOK, 0]]},
    }
    alert_tracks = {"ANI_TIME": {"opacity": [[0, 0], [0.5, 255], [1.0, 0], [1.5, 255], [2.0, 0],
                                             [2.5, 255], [3.0, 0], [3.5, 255], [TIME_ALERT, 0]]}}
    pop_tracks = {
        "ANI_PC_HEAL": {"scale": [[0, 1.0], [HP_POP / 2, 1.3], [HP_POP, 1.0]]},
        "ANI_PC_BEATEN": {"position": [[0, [440, 35]], [HP_POP / 4, [446, 35]],
                                       [HP_POP / 2, [434, 35]], [HP_POP, [440, 35]]]},
    }
    children = [
        {"class": "Sprite", "image": "BT_TIME_FRAME.png", "anchor": [0, 0.5], "position": [10, 35],
         "opacity": 0, "timelines": frame_tracks},
        gauge("HP_GAUGE1", "BT_HP_GAUGE.png", 35),
        gauge("HP_GAUGE2", "BT_HP_GAUGE.png", 35),
        gauge("HP_GAUGE3", "BT_HP_GAUGE.png", 35),
        gauge("TIME_GAUGE1", "BT_TIME_GAUGE.png", 35),
        gauge("TIME_GAUGE2", "BT_TIME_ALERT.png", 35),
        {"class": "Sprite", "image": "BT_TIME_ALERT.png", "anchor": [0, 0.5], "position": [20, 35],
         "opacity": 0, "timelines": alert_tracks},
        {"class": "Node", "member": "CHANGEHP", "position": [300, 35]},
        {"class": "Node", "member": "RECENTHP", "size": [240, 30], "anchor": [0.5, 0.5],
         "position": [440, 35], "timelines": pop_tracks},
        {"class": "Menu", "children": [
            {"class": "MenuItemImage", "member": "BTN_TIME_SKIP", "selector": "TIME_SKIP",
             "normal": "CM_BTN_L.png", "selected": "CM_BTN_L_ON.png", "disabled": "CM_BTN_L_OFF.png",
             "scale": 0.4, "position": [600, 35]}]},
    ]
    sequences = [seq("ANI_TIME", TIME_ALERT), seq("ANI_PC_HEAL", HP_POP), seq("ANI_PC_BEATEN", HP_POP),
                 seq("ANI_HP_ACTIONTURN", TURN_LOOK), seq("ANI_HP_PUZZLETURN", TURN_LOOK)]
    layout = {"layout": 1,
              "root": {"class": "kvPuzzleTimeHpGaugeLayer", "size": TIMEHP, "children": children},
              "sequences": sequences, "autoplay": None}
    members = {m: "kvGaugeSprite" for m in
               ("TIME_GAUGE1", "TIME_GAUGE2", "HP_GAUGE1", "HP_GAUGE2", "HP_GAUGE3")}
    members.update({"CHANGEHP": "Node", "RECENTHP": "Node", "BTN_TIME_SKIP": "MenuItemImage"})
    contract = {"root": "kvPuzzleTimeHpGaugeLayer", "members": members, "selectors": ["TIME_SKIP"],
                "sequences": [s["name"] for s in sequences], "sizes": {"RECENTHP": [240, 30]}}
    return layout, contract


def card_icon_layout():
    """The card image (also the touch area), the attribute icon above it and the select node that
    holds the skill-idle look. Raised cards stand 20 points higher."""
    root_tracks = {
        "ANI_CARD_UP": {"position": [[0, [0, 0]], [CARD_UP, [0, 20], "backOut"]]},
        "ANI_CARD_DOWN": {"position": [[0, [0, 20]], [CARD_UP, [0, 0]]]},
    }
    image_tracks = {
        "ANI_CARD_ATTACK": {"scale": [[0, 1.0], [CARD_ATTACK / 2, 1.15], [CARD_ATTACK, 1.0]]},
        "ANI_SKILL_ATTACK": {"scale": [[0, 1.0], [CARD_ATTACK / 2, 1.3], [CARD_ATTACK, 1.0]]},
    }
    children = [
        {"class": "Sprite", "member": "IMG_BICON_IMAGE_BCI", "image": "BT_CARD_FRAME.png",
         "anchor": [0, 0], "position": [0, 0], "timelines": image_tracks},
        {"class": "Sprite", "member": "SPR_BICON_TYPE_BCI", "image": "BT_TYPE_1.png",
         "anchor": [0, 0], "position": [4, 76]},
        {"class": "Node", "member": "GROUP_SKILL_EFFECT", "position": [50, 50]},
        {"class": "Node", "member": "BICON_SELECT_BCI", "size": CARD_ICON, "position": [0, 0]},
    ]
    sequences = [seq("ANI_CARD_UP", CARD_UP), seq("ANI_CARD_DOWN", CARD_UP),
                 seq("ANI_CARD_ATTACK", CARD_ATTACK), seq("ANI_SKILL_ATTACK", CARD_ATTACK)]
    layout = {"layout": 1,
              "root": {"class": "BATTLE_CARD_ICON_LAYER", "size": CARD_ICON, "timelines": root_tracks,
                       "children": children},
              "sequences": sequences, "autoplay": None}
    contract = {"root": "BATTLE_CARD_ICON_LAYER",
                "members": {"IMG_BICON_IMAGE_BCI": "Sprite", "SPR_BICON_TYPE_BCI": "Sprite",
                            "GROUP_SKILL_EFFECT": "Node", "BICON_SELECT_BCI": "Node"},
                "selectors": [],
                "sequences": [{"name": "ANI_CARD_UP", "flowCritical": True}, "ANI_CARD_DOWN",
                              "ANI_CARD_ATTACK", "ANI_SKILL_ATTACK"],
                "sizes": {}}
    return layout, contract


def effect_layout(image, size, tracks_by_name, root_class="kvCCBLayer"):
    """A one-sprite look read without a root loader name (a plain layout layer); the code runs its
    sequences."""
    sequences = [seq(n, l) for n, (l, _) in tracks_by_name.items()]
    tracks = {n: t for n, (_, t) in tracks_by_name.items()}
    layout = {"layout": 1,
              "root": {"class": root_class, "size": size, "children": [
                  {"class": "Sprite", "image": image, "position": [size[0] / 2, size[1] / 2],
                   "timelines": tracks}]},
              "sequences": sequences, "autoplay": None}
    contract = {"root": root_class, "members": {}, "selectors": [],
                "sequences": [{"name": n, "flowCritical": False} for n in tracks_by_name],
                "sizes": {}}
    return layout, contract


def skill_idle_layout():
    return effect_layout("images/CD_BT_EF_1_0011.png", CARD_ICON, {
        "ANI_SKILL_IDEL": (SKILL_IDLE, {"opacity": [[0, 80], [SKILL_IDLE / 2, 255], [SKILL_IDLE, 80]]})})


def aim_layout():
    return effect_layout("images/CD_BT_EF_1_0012.png", [120, 120], {
        "targeting": (AIM_TARGETING, {"scale": [[0, 2.0], [AIM_TARGETING, 1.0, "backOut"]],
                                      "opacity": [[0, 0], [AIM_TARGETING / 2, 255]]}),
        "attack": (AIM_ATTACK, {"scale": [[0, 1.0], [AIM_ATTACK / 2, 0.8], [AIM_ATTACK, 1.0]]})})


def hit_layout(letter):
    """A card's hit on a monster; the monster view removes the oldest hit when one ends."""
    return effect_layout("images/CD_BT_EF_1_%04d.png" % 13, [120, 120], {
        "ATTACK_NORMAL": (HIT_NORMAL, {"opacity": [[0, 255], [HIT_NORMAL, 0]],
                                       "scale": [[0, 0.6], [HIT_NORMAL, 1.2]]}),
        "ATTACK_CHAIN": (HIT_CHAIN, {"opacity": [[0, 255], [HIT_CHAIN, 0]],
                                     "scale": [[0, 0.8], [HIT_CHAIN, 1.8]]})})


def skill_effect_layout(image, sequences):
    """A skill stage; its root is the effect layer, which applies the skill when "start" ends."""
    tracks = {}
    for name, length in sequences:
        if name == "end":
            tracks[name] = (length, {"opacity": [[0, 255], [length, 0]]})
        else:
            tracks[name] = (length, {"opacity": [[0, 0], [length / 3, 255], [length, 255]],
                                     "scale": [[0, 0.6], [length, 1.0]]})
    layout, contract = effect_layout("images/CD_BT_EF_1_%04d.png" % image, [160, 160], tracks,
                                     "kvActiveSkillLayer")
    contract["sequences"] = [{"name": n, "flowCritical": n in ("start", "end")} for n, _ in sequences]
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        for style in (1, 2, 3):
            for d in range(10):
                table["NUM_COMBO%d_%d.png" % (style, d)] = DIGIT
        for n in (1, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26):
            table["images/CD_BT_EF_1_%04d.png" % n] = [120, 120]
        for n in range(1, 6):
            table["images/CD_BT_UI_3_%04d.png" % n] = [120, 120]
        table["NUM_DAMAGE_SLASH.png"] = [14, 24]
        table["NUM_HPUP_PLUS.png"] = [30, 35]
        table["NUM_HPDOWN_MINUS.png"] = [30, 35]
        table["BT_TIME_FRAME.png"] = [600, 40]
        table["BT_TIME_GAUGE.png"] = [560, 20]
        table["BT_TIME_ALERT.png"] = [560, 20]
        table["BT_HP_GAUGE.png"] = [560, 20]
        table["CD_Bt_Ui_6_6010.png"] = [280, 32]
        table["BT_CARD_FRAME.png"] = CARD_ICON
        for k in KINDS:
            table["BT_TYPE_%d.png" % k] = [24, 24]


def main():
    layoutfiles.write(OUT, "BATTLE_BLOCK.ccbi", *block_layout())
    layoutfiles.write(OUT, "BATTLE_CHAIN_EF.ccbi", *chain_effect_layout())
    layoutfiles.write(OUT, "BATTLE_TIMEHP.ccbi", *timehp_layout())
    layoutfiles.write(OUT, "BATTLE_COMBO_UI.ccbi", *counter_layout("kvComboLayer", "COMBO", "BCU2",
                                                  [("ANI_COMBONUS_IN", COMBONUS_IN),
                                                   ("ANI_COMBONUS_OUT", COMBONUS_OUT)]))
    layoutfiles.write(OUT, "BATTLE_COMBO2_UI.ccbi", *counter_layout("kvComboLayer", "COMBO", "BCU2",
                                                   [("ANI_COMBO_IN", COMBO_IN)]))
    layoutfiles.write(OUT, "BATTLE_CHAIN_UI.ccbi", *counter_layout("kvChainLayer", "CHAIN", "BAU",
                                                  [("ANI_CHAIN_IN", CHAIN_COUNTER_IN)]))
    layoutfiles.write(OUT, "BATTLE_CARD_ICON.ccbi", *card_icon_layout())
    layoutfiles.write(OUT, "BATTLE_SKILL_IDLE.ccbi", *skill_idle_layout())
    layoutfiles.write(OUT, "FXM_SA_A_0.ccbi", *aim_layout())
    for letter in HIT_LETTERS:
        layoutfiles.write(OUT, "FXM_SA_S_%s_0.ccbi" % letter, *hit_layout(letter))
    for file, image, sequences in SKILL_EFFECTS:
        layoutfiles.write(OUT, file, *skill_effect_layout(image, sequences))
    images()


if __name__ == "__main__":
    main()
