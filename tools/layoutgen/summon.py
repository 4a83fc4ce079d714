#!/usr/bin/env python3
"""Writes the summon screens' layouts (the summon menu plain and tutorial, its notice view, the
premium and friend-point summons, their result screens and the friend-point popup), with their
contracts, into Resources/data/, and their images into Resources/images.json. Run from the
repository root after editing the tables."""
import os

import layoutfiles
import popups
import widgets

OUT = os.path.join("Resources", "data")
LENGTH = 0.2
# The summon animation before the result screen.
SUMMON_LENGTH = 1.5
WEB = [560, 200]


def label(member, position, size=24, cls="Label"):
    node = {"class": cls, "member": member, "text": "", "position": position}
    if cls == "Label":
        node.update({"font": "Bold", "fontSize": size})
    elif cls == "StrokeLabel":
        node.update({"font": "Bold", "fontSize": size, "strokeColor": [60, 30, 10], "strokeSize": 2})
    return node


def button(selector, image, position, member=None):
    node = {"class": "MenuItemImage", "selector": selector, "normal": image + ".png",
            "selected": image + "_ON.png", "disabled": image + "_OFF.png", "position": position}
    if member:
        node["member"] = member
    return node


class Screen:
    """Collects the children, members and selectors of one screen layout."""

    def __init__(self, root):
        self.root = root
        self.children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
        self.members = {}
        self.items = []

    def add(self, node, kind=None):
        if "member" in node:
            self.members[node["member"]] = kind or node["class"]
        self.children.append(node)
        return node

    def item(self, node):
        if "member" in node:
            self.members[node["member"]] = "MenuItemImage"
        self.items.append(node)

    def write(self, name, sequences, critical=()):
        children = self.children + [{"class": "kvMenu", "children": self.items}]
        layout = {"layout": 1, "root": {"class": self.root, "size": [640, 1136], "children": children},
                  "sequences": [{"name": n, "length": length} for n, length in sequences], "autoplay": None}
        contract = {"root": self.root, "members": self.members,
                    "selectors": [i["selector"] for i in self.items],
                    "sequences": [{"name": n, "flowCritical": n in critical} for n, _ in sequences],
                    "sizes": {}}
        layoutfiles.write(OUT, name, layout, contract)


def badge(group, text, y):
    return {"class": "Node", "member": group, "position": [520, y], "children": [
        {"class": "Sprite", "image": "SUM_BADGE.png", "position": [0, 0]},
        {"class": "BitmapLabel", "member": text, "text": "", "position": [0, 0]}]}


def summon_menu(name):
    s = Screen("SCENE_SUMMON_LAYER")
    s.add(label("LAB_TITLE_GSM", [320, 1100], 30))
    s.add({"class": "ScrollView", "member": "SCV_NOTICE_SSMM", "viewSize": [560, 240],
           "position": [40, 860]})
    s.add({"class": "Node", "member": "GROUP_EVENT", "position": [560, 1040], "children": [
        {"class": "Sprite", "image": "SUM_EVENT_MARK.png", "position": [0, 0]}]})
    s.item(button("PREMIUM_GSM", "SUM_PREMIUM_BTN", [320, 680], "BTN_PREMIUM_GSM"))
    s.item(button("FPOINT_GSM", "SUM_FPOINT_BTN", [320, 540], "BTN_FPOINT_GSM"))
    s.children.append(badge("GROUP_PSUMCOUNT", "TXT_PSUMCOUNT_GSM", 760))
    s.children.append(badge("GROUP_FSUMCOUNT", "TXT_FSUMCOUNT_GSM", 620))
    s.members.update({"GROUP_PSUMCOUNT": "Node", "TXT_PSUMCOUNT_GSM": "BitmapLabel",
                      "GROUP_FSUMCOUNT": "Node", "TXT_FSUMCOUNT_GSM": "BitmapLabel"})
    s.write(name, [])


def summon_screen(root, suffix, premium):
    s = Screen(root)
    if premium:
        s.add(label("LAB_TITLE_SSP", [320, 1100], 30))
        s.add(label("LAB_PSUMMON_DESC_SSP", [320, 1040], 20))
        for n, y in ((1, 900), (2, 680)):
            s.add({"class": "Sprite", "member": "GROUP_WEB%d" % n, "image": "SUM_WEB_FRAME.png",
                   "position": [320, y]})
        s.add(label("LAB_NEEDRUA2_SSP", [420, 560], cls="BitmapLabel"))
        s.add(label("TXT_HAVERUA_SSP", [420, 520], cls="BitmapLabel"))
        s.add(label("TXT_SUMMON_STATE1_SSP", [320, 480], 22, "StrokeLabel"))
        count, maximum = "TXT_CARDCOUNT_SSP", "TXT_CARDCOUNT_MAX_SSP"
        s.item(button("BACK_SSP", "CM_BACK", [60, 1100]))
        s.item(button("BUYRUA_SSP", "SUM_BUY_BTN", [160, 620], "BTN_BUYRUA_SSP"))
        s.item(button("PSUMMON_SSP", "SUM_BTN", [480, 620], "BTN_PSUMMON_SSP"))
        states = ["ANI_SUMMON_SSP", "ANI_BUYRUA_SSP"]
    else:
        s.add(label("LAB_TITLE_SSFP", [320, 1100], 30))
        s.add(label("LAB_FSUMMON_DESC_SSFP", [320, 1040], 20))
        s.add(label("LAB_NEEDFP2_SSFP", [420, 760], 22, "StrokeLabel"))
        s.add(label("TXT_HAVEFP_SSFP", [420, 720], 22, "StrokeLabel"))
        s.add(label("TXT_SUMMON_STATE1_SSFP", [320, 680], 22, "StrokeLabel"))
        count, maximum = "TXT_CARDCOUNT_SSFP", "TXT_CARDCOUNT_MAX_SSFP"
        s.item(button("BACK_SSFP", "CM_BACK", [60, 1100]))
        s.item(button("FSUMMON_SSFP", "SUM_BTN", [320, 600], "BTN_FSUMMON_SSFP"))
        states = ["ANI_SUMMON_SSFP", "ANI_NOSUMMON_SSFP"]
    s.add(label(count, [440, 960 if not premium else 440], 20))
    s.add(label(maximum, [520, 960 if not premium else 440], 20))
    s.add({"class": "Sprite", "member": "SPR_RESULT_RUNE_ICON", "image": "SUM_RUNE_NONE.png",
           "position": [320, 820], "visible": False})
    sequences = [(n, LENGTH) for n in states] + [("ANI_SUMMON_RESULT", SUMMON_LENGTH)]
    s.write(suffix, sequences, critical=("ANI_SUMMON_RESULT",))


def result_screen(name, premium):
    s = Screen("SCENE_SUM_PRESULT_LAYER" if premium else "SCENE_SUM_FRESULT_LAYER")
    tail = "SSRE" if premium else "SSFE"
    s.add(label("LAB_TITLE_" + tail, [320, 1100], 30))
    s.add({"class": "Node", "member": "GROUP_SUMMON_CARD", "position": [0, 0]})
    s.item(button("OK_" + tail, "SUM_OK_BTN", [440, 120], "BTN_OK_" + tail))
    s.item(button("DETAILINFO_" + tail, "CARD_DETAIL_BTN", [200, 120]))
    s.item(button("DETAILINFO1_" + tail, "SUM_CARD_AREA", [320, 480]))
    if not premium:
        s.add(label("LAB_DETAILINFO_" + tail, [200, 120], 22))
        s.add(label("LAB_OK_" + tail, [440, 120], 22))
    s.write(name, [])


def point_info():
    root = "POPUP_FPOINT_INFO_LAYER"
    layout, contract = popups.popup(root, "ok", [])
    kids = layout["root"]["children"]
    extra = [label("TXT_TITLE_PFG", [320, 800], 28, "StrokeLabel"),
             label("LAB_GETFPOINT_PFG", [220, 700], 22, "StrokeLabel"),
             label("LAB_HAVEFPOINT_PFG", [220, 650], 22, "StrokeLabel"),
             label("TXT_GETFPOINT_PFG", [460, 700], cls="BitmapLabel"),
             label("TXT_HAVEFPOINT_PFG", [460, 650], cls="BitmapLabel"),
             label("TXT_FSUMMON1_PFG", [320, 560], 20),
             label("TXT_FSUMMON2_PFG", [320, 520], 20)]
    kids += extra
    for node in extra:
        contract["members"][node["member"]] = node["class"]
    layoutfiles.write(OUT, "POPUP_FPOINT_INFO.ccbi", layout, contract)


def images():
    with layoutfiles.image_table() as table:
        for img, size in (("SUM_PREMIUM_BTN", [420, 110]), ("SUM_FPOINT_BTN", [420, 110]), ("SUM_BTN", [240, 90]),
                          ("SUM_BUY_BTN", [240, 90]), ("SUM_OK_BTN", [200, 70]), ("SUM_CARD_AREA", [400, 560])):
            for tail in ("", "_ON", "_OFF"):
                table[img + tail + ".png"] = size
        table["CM_BACK_OFF.png"] = [96, 72]
        table["CARD_DETAIL_BTN_OFF.png"] = [100, 60]
        table["SUM_BADGE.png"] = [64, 64]
        table["SUM_EVENT_MARK.png"] = [80, 40]
        table["SUM_WEB_FRAME.png"] = WEB
        table["SUM_RUNE_NONE.png"] = [48, 48]


def main():
    summon_menu("SCENE_SUMMON.ccbi")
    summon_menu("SCENE_SUMMON_TUTO.ccbi")
    layoutfiles.write(OUT, "COMMON_TEXT_VIEW_SUMMON.ccbi", *widgets.text_view())
    summon_screen("SCENE_SUM_PREMIUM_LAYER", "SCENE_SUM_PREMIUM.ccbi", True)
    summon_screen("SCENE_SUM_FP_LAYER", "SCENE_SUM_FPOINT.ccbi", False)
    result_screen("SCENE_SUM_PRESULT.ccbi", True)
    result_screen("SCENE_SUM_PRESULT_TUTO.ccbi", True)
    result_screen("SCENE_SUM_FRESULT.ccbi", False)
    point_info()
    images()


if __name__ == "__main__":
    main()
