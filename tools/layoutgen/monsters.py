#!/usr/bin/env python3
"""Writes the monster side of the battle screen (the monsters, their HP gauges, the damage effects of
their attacks, the aim and skill-target markers, gold and rune drops and the debuff icon) and their
contracts into Resources/data/, and adds their images to Resources/images.json. Run from the
repository root after editing the tables.

Sequence lengths are part of the monster turn's timing (an attack's hit lands when its damage
effect's "start" ends; tests read them), so change them with care."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")

# name -> length in seconds
APPEAR = 0.5
ATTACK = 0.6
BEATEN = 0.3
DEATH = 0.8
DAMAGE_EFFECT = 0.5     # "start" of a monster's attack on the party; the hit lands at its end
MONSTER_DAMAGE = 0.3    # "ANI_MONSTER_DAMAGE" on the gauge
MARKER = 0.4            # "start" of the aim and skill-target markers
MON_GOLD = 0.6
REWARD_IN = 0.5
REWARD_OUT = 0.5

# Monster layouts: file, body image, body size, touch area size. Drawn around the foot point (the
# layer's origin), so that scaling and the wave node's x keep the monster centred.
MONSTERS = [
    ("MO_001_EMBERPUP.ccbi", "images/MO_001_BODY.png", [150, 150], [120, 130]),
    ("MO_002_THORNLING.ccbi", "images/MO_002_BODY.png", [160, 170], [130, 150]),
    ("MO_003_MIREWISP.ccbi", "images/MO_003_BODY.png", [140, 180], [110, 160]),
    ("MO_006_GRAVEKING.ccbi", "images/MO_006_BODY.png", [360, 400], [300, 360]),
    ("MO_381_FLORA.ccbi", "images/MO_381_BODY.png", [150, 160], [120, 140]),
]
# The recoloured sheet that monster row 4 substitutes for MO_003's body.
EXTRA_BODIES = {"images/MO_004_BODY.png": [140, 180]}

GAUGES = [
    # file, size, bar image, bar size
    ("BATTLE_MONSTER_GAUGE.ccbi", [160, 40], "BT_MON_GAUGE.png", [120, 10]),
    ("BATTLE_BOSS_GAUGE.ccbi", [480, 48], "BT_BOSS_GAUGE.png", [400, 16]),
]
DAMAGE_EFFECTS = [("BATTLE_MON_ATTACK_%d.ccbi" % k, "images/BT_MON_SLASH_%d.png" % k) for k in (1, 2, 3)]
RUNES = range(1, 7)
ICON = [40, 40]


def seq(name, length):
    return {"name": name, "length": length}


def critical(names):
    return [{"name": n, "flowCritical": True} for n in names]


def monster_layout(body, size, area):
    w, h = size
    body_tracks = {
        "APPEAR": {"opacity": [[0, 0], [APPEAR, 255]]},
        "ATTACK": {"position": [[0, [0, h / 2]], [ATTACK / 3, [0, h / 2 - 30]], [ATTACK, [0, h / 2]]],
                   "scale": [[0, 1.0], [ATTACK / 3, 1.15], [ATTACK, 1.0]]},
        "BEATEN": {"position": [[0, [0, h / 2]], [BEATEN / 3, [8, h / 2]], [2 * BEATEN / 3, [-8, h / 2]],
                               [BEATEN, [0, h / 2]]]},
        "DEATH": {"opacity": [[0, 255], [DEATH, 0]], "scale": [[0, 1.0], [DEATH, 0.6]]},
    }
    children = [
        {"class": "Node", "member": "mFX_Bottom"},
        {"class": "Sprite", "image": "images/MO_SHADOW.png", "position": [0, 0]},
        {"class": "Node", "member": "mShadow", "position": [0, 0]},
        {"class": "Sprite", "image": body, "position": [0, h / 2], "timelines": body_tracks},
        {"class": "Node", "member": "TARGET_AREA", "anchor": [0, 0], "size": area,
         "position": [-area[0] / 2, 0]},
        {"class": "Node", "member": "mFX_Front"},
    ]
    sequences = [seq("APPEAR", APPEAR), seq("ATTACK", ATTACK), seq("BEATEN", BEATEN), seq("DEATH", DEATH)]
    layout = {"layout": 1, "root": {"class": "kvMonsterLayer", "size": [0, 0], "children": children},
              "sequences": sequences, "autoplay": None}
    contract = {"root": "kvMonsterLayer",
                "members": {"mFX_Bottom": "Node", "mFX_Front": "Node", "mShadow": "Node",
                            "TARGET_AREA": "Node"},
                "selectors": [],
                "sequences": critical(["DEATH"]) + ["APPEAR", "ATTACK", "BEATEN"],
                "sizes": {"TARGET_AREA": area}}
    return layout, contract


def gauge_layout(size, bar, bar_size):
    w, h = size
    children = [
        {"class": "Sprite", "image": "BT_MON_GAUGE_FRAME.png", "scale": [(bar_size[0] + 8) / 128.0, 1.0],
         "position": [w / 2, h / 2]},
        {"class": "kvGaugeSprite", "member": "MONSTER_GUAGE", "image": bar, "anchor": [0, 0.5],
         "position": [(w - bar_size[0]) / 2, h / 2]},
        {"class": "Sprite", "member": "SPR_TURN1_BMO", "image": "NUM_COMMON_9.png", "anchor": [0, 0.5],
         "position": [0, h / 2]},
        {"class": "Sprite", "member": "SPR_TURN2_BMO", "image": "NUM_COMMON_0.png", "anchor": [0, 0.5],
         "position": [0, h / 2]},
        {"class": "Node", "member": "CHANGEHP_MONSTER", "position": [w / 2, h + 20]},
    ]
    for i in range(6):
        children.append({"class": "Node", "member": "GROUP_ICON%d_BMO" % (i + 1), "size": ICON,
                         "anchor": [0.5, 0.5], "position": [(w - bar_size[0]) / 2 + ICON[0] * (i + 0.5), -ICON[1] / 2]})
    tracks = {"ANI_MONSTER_DAMAGE": {"scale": [[0, 1.0], [MONSTER_DAMAGE / 2, 1.1], [MONSTER_DAMAGE, 1.0]]}}
    layout = {"layout": 1,
              "root": {"class": "kvMonsterGaugeLayer", "size": size, "timelines": tracks, "children": children},
              "sequences": [seq("ANI_MONSTER_DAMAGE", MONSTER_DAMAGE)], "autoplay": None}
    # "SPR_TURN1_BMO" is not listed: the gauge replaces it by its turn number when loaded.
    members = {"MONSTER_GUAGE": "kvGaugeSprite", "SPR_TURN2_BMO": "Sprite", "CHANGEHP_MONSTER": "Node"}
    members.update({"GROUP_ICON%d_BMO" % (i + 1): "Node" for i in range(6)})
    contract = {"root": "kvMonsterGaugeLayer", "members": members, "selectors": [],
                "sequences": ["ANI_MONSTER_DAMAGE"], "sizes": {"GROUP_ICON1_BMO": ICON}}
    return layout, contract


def effect_layout(image, size, sequences, critical_names, tracks_of):
    """A plain timeline layer: one picture animated by each sequence."""
    layout = {"layout": 1,
              "root": {"class": "kvCCBLayer", "size": size, "children": [
                  {"class": "Sprite", "image": image, "position": [size[0] / 2, size[1] / 2],
                   "timelines": {n: tracks_of(n, l) for n, l in sequences}}]},
              "sequences": [seq(n, l) for n, l in sequences], "autoplay": None}
    contract = {"root": "kvCCBLayer", "members": {}, "selectors": [],
                "sequences": critical([n for n, _ in sequences if n in critical_names]) +
                [n for n, _ in sequences if n not in critical_names],
                "sizes": {}}
    return layout, contract


def fade_in_out(name, length):
    if name in ("REWARD_OUT",):
        return {"opacity": [[0, 255], [length, 0]], "visible": [[length, False]]}
    return {"opacity": [[0, 0], [length / 3, 255], [length, 255]], "scale": [[0, 0.6], [length, 1.0]]}


def slash(name, length):
    return {"opacity": [[0, 0], [length / 4, 255], [length, 0]], "scale": [[0, 0.8], [length, 1.2]]}


def icon_layout():
    children = [
        {"class": "Sprite", "member": "SPR_BICON_BBR", "image": "BT_MBUFF_FRAME.png",
         "position": [ICON[0] / 2, ICON[1] / 2]},
        {"class": "Sprite", "member": "SPR_TURN_BBR", "image": "NUM_COMMON_0.png", "scale": 0.5,
         "position": [ICON[0] - 7, 8]},
        {"class": "Sprite", "member": "SPR_TURN2_BBR", "image": "NUM_COMMON_0.png", "scale": 0.5,
         "position": [ICON[0] - 21, 8]},
    ]
    layout = {"layout": 1, "root": {"class": "BATTLE_BUFF_R_LAYER", "size": ICON, "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": "BATTLE_BUFF_R_LAYER",
                "members": {"SPR_BICON_BBR": "Sprite", "SPR_TURN_BBR": "Sprite", "SPR_TURN2_BBR": "Sprite"},
                "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        for _, body, size, _ in MONSTERS:
            table[body] = size
        table.update(EXTRA_BODIES)
        table["images/MO_SHADOW.png"] = [120, 30]
        for _, _, bar, bar_size in GAUGES:
            table[bar] = bar_size
        table["BT_MON_GAUGE_FRAME.png"] = [128, 18]
        table["NUM_COMMON.png"] = [280, 32]
        for d in range(10):
            table["NUM_COMMON_%d.png" % d] = [28, 32]
        for _, image in DAMAGE_EFFECTS:
            table[image] = [640, 300]
        table["BT_TARGET.png"] = [100, 100]
        table["BT_SKILL_TARGET.png"] = [110, 110]
        table["BT_GOLD_COIN.png"] = [40, 40]
        table["BT_GOLD_BAG.png"] = [60, 60]
        for r in RUNES:
            table["BT_RUNE_%d.png" % r] = [48, 48]
        table["BT_MBUFF_FRAME.png"] = ICON


def main():
    for file, body, size, area in MONSTERS:
        layoutfiles.write(OUT, file, *monster_layout(body, size, area))
    for file, size, bar, bar_size in GAUGES:
        layoutfiles.write(OUT, file, *gauge_layout(size, bar, bar_size))
    for file, image in DAMAGE_EFFECTS:
        layoutfiles.write(OUT, file, *effect_layout(image, [640, 300], [("start", DAMAGE_EFFECT)],
                                                    ["start"], slash))
    layoutfiles.write(OUT, "BATTLE_TARGET.ccbi", *effect_layout("BT_TARGET.png", [100, 100],
                                                                [("start", MARKER)], [], fade_in_out))
    layoutfiles.write(OUT, "BATTLE_SKILL_TARGET.ccbi", *effect_layout("BT_SKILL_TARGET.png", [110, 110],
                                                                      [("start", MARKER)], [], fade_in_out))
    layoutfiles.write(OUT, "BATTLE_MONSTERGOLD.ccbi", *effect_layout("BT_GOLD_COIN.png", [40, 40],
                                                                     [("mon_gold", MON_GOLD)], [], fade_in_out))
    drops = [("REWARD_IN", REWARD_IN), ("REWARD_OUT", REWARD_OUT)]
    layoutfiles.write(OUT, "BATTLE_GOLD.ccbi", *effect_layout("BT_GOLD_BAG.png", [60, 60], drops, [],
                                                              fade_in_out))
    for r in RUNES:
        layoutfiles.write(OUT, "BATTLE_RUNE_%d.ccbi" % r, *effect_layout("BT_RUNE_%d.png" % r, [48, 48], drops,
                                                                         [], fade_in_out))
    layoutfiles.write(OUT, "BATTLE_MBUFF_ICON.ccbi", *icon_layout())
    images()


if __name__ == "__main__":
    main()
