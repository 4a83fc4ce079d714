#!/usr/bin/env python3
"""Writes the use-skill popup and the battle card-detail panel (JSON under the ".ccbi" names) with
their contracts into Resources/data/. Run from the repository root after editing the tables."""
import os

import layoutfiles
from popups import OPEN_LENGTH, button, caption, label

OUT = os.path.join("Resources", "data")


def text(member, x, y, size=22, width=240):
    return {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "dimensions": [width, 0], "position": [x, y]}


def use_skill_popup():
    """Popup 6: the card's name and values on the left of the skill, the turn and state lines under
    it, and the use and cancel buttons."""
    captions = [("LAB_CARD_HP_PSTL", 660), ("LAB_CARD_ATTACK_PSTL", 620), ("LAB_CARD_HEAL_PSTL", 580)]
    values = [("TXT_CARD_HP_PSTL", 660), ("TXT_CARD_ATTACK_PSTL", 620), ("TXT_CARD_HEAL_PSTL", 580)]
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                label("TXT_TITLE_POPUP", 760, 28),
                text("TXT_CARD_NAME_PSTL", 320, 710, 24, 480)]
    children += [text(m, 200, y) for m, y in captions]
    children += [text(m, 420, y) for m, y in values]
    children += [text("LAB_CARD_SKILL_PSTL", 200, 540), label("TXT_CONTENTS_POPUP", 500, 22),
                 text("TXT_USE_TURN_PSTL", 320, 470, 22, 480),
                 text("TXT_SKILL_STATE_PSTL", 320, 440, 22, 480),
                 text("TXT_SKILL_STATE2_PSTL", 320, 440, 22, 480)]
    items = [button("BTN_YES_POPUP", "YES_POPUP", 200), button("BTN_NO_POPUP", "NO_POPUP", 440)]
    for item in items:
        item["position"] = [item["position"][0], 380]
    children.append({"class": "kvMenu", "children": items})
    yes, no = caption("LAB_YES_POPUP", "", 200), caption("LAB_NO_POPUP", "", 440)
    yes["position"][1] = no["position"][1] = 380
    children += [yes, no]
    members = {"TXT_TITLE_POPUP": "Label", "TXT_CONTENTS_POPUP": "Label", "BTN_YES_POPUP": "MenuItemImage",
               "BTN_NO_POPUP": "MenuItemImage", "LAB_YES_POPUP": "StrokeLabel", "LAB_NO_POPUP": "StrokeLabel",
               "TXT_USE_TURN_PSTL": "Label", "TXT_SKILL_STATE_PSTL": "Label", "TXT_SKILL_STATE2_PSTL": "Label",
               "TXT_CARD_NAME_PSTL": "Label", "LAB_CARD_SKILL_PSTL": "Label"}
    members.update({m: "Label" for m, _ in captions + values})
    root = "POPUP_SKILL_USE_LAYER"
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": ["YES_POPUP", "NO_POPUP"],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": {}}
    return layout, contract


def card_detail_panel():
    """The battle's card-detail panel: captions on the left, values on the right, the type icon."""
    rows = [("LAB_CARD_CATE_PCDT", "TXT_CARD_CATE_PCDT", 220), ("LAB_CARD_SKILL_PCDT", "TXT_CARD_SKILL_PCDT", 190),
            ("LAB_CARD_HP_PCDT", "TXT_CARD_HP_PCDT", 100), ("LAB_CARD_ATTACK_PCDT", "TXT_CARD_ATTACK_PCDT", 70),
            ("LAB_CARD_HEAL_PCDT", "TXT_CARD_HEAL_PCDT", 40)]
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [200, 140], "scale": 0.6},
                {"class": "Sprite", "member": "SPR_CARD_TYPE_PCDT", "image": "BT_TYPE_1.png", "position": [40, 260]},
                text("LAB_CARD_TYPE_PCDT", 100, 260, 18, 100), text("TXT_CARD_NAME_PCDT", 240, 260, 22, 240),
                text("TXT_CARD_SKILLDESC_PCDT", 200, 160, 18, 360), text("TXT_CARD_TURN_PCDT", 200, 130, 18, 360)]
    members = {"SPR_CARD_TYPE_PCDT": "Sprite", "LAB_CARD_TYPE_PCDT": "Label", "TXT_CARD_NAME_PCDT": "Label",
               "TXT_CARD_SKILLDESC_PCDT": "Label", "TXT_CARD_TURN_PCDT": "Label"}
    for cap, val, y in rows:
        children += [text(cap, 80, y, 18, 140), text(val, 260, y, 18, 240)]
        members[cap] = "Label"
        members[val] = "Label"
    root = "POPUP_BATTLE_CDETAIL_LAYER"
    layout = {"layout": 1, "root": {"class": root, "size": [400, 280], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def main():
    layoutfiles.write(OUT, "POPUP_SKILL_USE.ccbi", *use_skill_popup())
    layoutfiles.write(OUT, "POPUP_BATTLE_CDETAIL.ccbi", *card_detail_panel())


if __name__ == "__main__":
    main()
