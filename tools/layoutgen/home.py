#!/usr/bin/env python3
"""Writes the home screen, the two menu bars, the notice screen and popup, and the attendance card
with their contracts into Resources/data/, and their images into Resources/images.json. Run from the
repository root after editing the tables."""
import os

import layoutfiles
import popups
import widgets
from buttons import menu_button

OUT = os.path.join("Resources", "data")
START_LENGTH = 0.5
IN_LENGTH = 0.5
GUIDE_LENGTH = 0.3
OPEN_LENGTH = 0.5
STAMP_LENGTH = 0.5
HERO_LENGTH = 1.0
FIGURES = 3
DAYS = 28
ORDINALS = ["FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH"]


def fade(length):
    return {"opacity": [[0, 0], [length, 255]]}


def label(member, x, y, size=22, cls="Label", text=""):
    node = {"class": cls, "member": member, "text": text, "position": [x, y]}
    if cls in ("Label", "StrokeLabel"):
        node.update({"font": "Bold", "fontSize": size})
    if cls == "StrokeLabel":
        node.update({"strokeColor": [40, 20, 10], "strokeSize": 2})
    return node


def home():
    root = "homeLayer"
    members = {}
    children = [{"class": "Node", "member": "GRA_BG_SCHA", "position": [0, 0]},
                {"class": "Node", "member": "GROUP_CHARACTER", "position": [320, 600]}]
    members.update({"GRA_BG_SCHA": "Node", "GROUP_CHARACTER": "Node"})
    rows = [("LAB_USERID_SHM", "TXT_USERID_GHM", 1040), ("LAB_NICKNAME_SHM", "TXT_NICKNAME_SHM", 1000),
            ("LAB_LIBRARY_SHM", "TXT_LIBRARY_SHM", 960), ("LAB_FPOINT_SHM", "TXT_FPOINT_SHM", 920)]
    for caption, text, y in rows:
        children.append(label(caption, 120, y))
        children.append(label(text, 360, y, cls="StrokeLabel"))
        members[caption] = "Label"
        members[text] = "StrokeLabel"
    children.append(label("TXT_MAILNUM_SHM", 560, 300))
    members["TXT_MAILNUM_SHM"] = "Label"
    children.append({"class": "Sprite", "member": "GRA_MAIL_NEW_SHM", "image": "LIST_NEW_MARK.png",
                     "position": [590, 330], "visible": False})
    members["GRA_MAIL_NEW_SHM"] = "Sprite"
    children.append({"class": "Node", "member": "TEXT_NOTICE_SCROLL", "position": [120, 860]})
    members["TEXT_NOTICE_SCROLL"] = "Node"
    selectors = ["FRIEND_SHM", "ETC_SHM", "TIP_SHM", "YOUTUBE_SHM"]
    children.append({"class": "kvMenu", "children": [
        menu_button(None, s, 110 + 140 * i, 240) for i, s in enumerate(selectors)]})
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "timelines": {"ANI_START": fade(START_LENGTH)},
                       "children": children},
              "sequences": [{"name": "ANI_START", "length": START_LENGTH}], "autoplay": "ANI_START"}
    contract = {"root": root, "members": members, "selectors": selectors,
                "sequences": [{"name": "ANI_START", "flowCritical": True}], "sizes": {},
                "autoplay": "ANI_START"}
    return layout, contract


def hero(n):
    root = "kvCCBLayer"
    layout = {"layout": 1,
              "root": {"class": root, "size": [400, 600],
                       "timelines": {"ANI_IDLE": {"opacity": [[0, 255], [HERO_LENGTH, 200]]}},
                       "children": [{"class": "Sprite", "image": "HOME_DAZO_%d.png" % n,
                                     "position": [200, 300]}]},
              "sequences": [{"name": "ANI_IDLE", "length": HERO_LENGTH}], "autoplay": "ANI_IDLE"}
    contract = {"root": root, "members": {}, "selectors": [],
                "sequences": [{"name": "ANI_IDLE", "flowCritical": False}], "sizes": {},
                "autoplay": "ANI_IDLE"}
    return layout, contract


SHARED_TEXTS = [("TXT_CHA_NAME_GCT", "Label", 90, 150), ("TXT_CHA_LEVEL_GCT", "Label", 40, 150),
                ("TXT_EXP_INFO_GCT", "BitmapLabel", 200, 120),
                ("TXT_STAMINA_INFO_GCT", "BitmapLabel", 420, 150),
                ("TXT_STAMINA_REMAIN_GCT", "BitmapLabel", 560, 150),
                ("TXT_HAVEGOLD_GCT", "BitmapLabel", 420, 110), ("TXT_HAVERUA_GCT", "BitmapLabel", 560, 110)]
BAR_BUTTONS = [("BTN_HOME_GCB", "HOME_GCB"), ("BTN_CARD_GCB", "CARD_GCB"), ("BTN_QUEST_GCB", "QUEST_GCB"),
               ("BTN_SUMMON_GCB", "SUMMON_GCB"), ("BTN_SHOP_GCB", "SHOP_GCB")]


def bar(root, tutorial):
    members = {}
    children = [{"class": "Sprite", "image": "MENU_BAR_BG.png", "position": [320, 110]}]
    for m, cls, x, y in SHARED_TEXTS:
        children.append(label(m, x, y, 18, cls))
        members[m] = cls
    for m, y in [("SLD_USER_STAMINA_GCT", 135), ("SLD_CHA_EXP_GCT", 100)]:
        children.append({"class": "kvGaugeSprite", "member": m, "image": "CM_GAUGE.png",
                         "anchor": [0, 0.5], "position": [300 if m.startswith("SLD_USER") else 80, y]})
        members[m] = "kvGaugeSprite"
    items = [menu_button(m, s, 64 + 128 * i, 40) for i, (m, s) in enumerate(BAR_BUTTONS)]
    items.append(menu_button(None, "VOZ_GCB", 600, 110))
    members.update({m: "MenuItemImage" for m, _ in BAR_BUTTONS})
    selectors = [s for _, s in BAR_BUTTONS] + ["VOZ_GCB"]
    timelines, sequences = {}, []
    if tutorial:
        items.append(menu_button(None, "NEXT_STB", 560, 260))
        selectors.append("NEXT_STB")
        timelines["ANI_IN"] = fade(IN_LENGTH)
        sequences.append({"name": "ANI_IN", "length": IN_LENGTH})
        for n in range(1, 6):
            for o in ORDINALS:
                name = "%d_%s" % (n, o)
                timelines[name] = {"opacity": [[0, 200], [GUIDE_LENGTH, 255]]}
                sequences.append({"name": name, "length": GUIDE_LENGTH})
    else:
        for m, y in [("LAB_CHA_EXP_GCT", 120), ("LAB_STAMINA_GCT", 150)]:
            children.append(label(m, 150 if m.startswith("LAB_CHA") else 330, y, 16))
            members[m] = "Label"
        for m, x in [("LAB_NAME_FELDIN", 20), ("LAB_NAME_CARDIA", 20)]:
            children.append(label(m, x, 180, 14))
            members[m] = "Label"
        children.append({"class": "Node", "member": "GROUP_SUMCOUNT", "position": [420, 70], "children": [
            {"class": "Sprite", "image": "LIST_NEW_MARK.png", "position": [0, 0]},
            label("TXT_SUMCOUNT_GCT", 0, 0, cls="BitmapLabel")]})
        children.append({"class": "Node", "member": "GROUP_EVENT", "position": [420, 20], "visible": False,
                         "children": [{"class": "Sprite", "image": "LIST_NEW_MARK.png", "position": [0, 0]}]})
        members.update({"GROUP_SUMCOUNT": "Node", "TXT_SUMCOUNT_GCT": "BitmapLabel", "GROUP_EVENT": "Node"})
    children.append({"class": "kvMenu", "children": items})
    root_node = {"class": root, "size": [640, 220], "children": children}
    if timelines:
        root_node["timelines"] = timelines
    layout = {"layout": 1, "root": root_node, "sequences": sequences,
              "autoplay": "ANI_IN" if tutorial else None}
    contract = {"root": root, "members": members, "selectors": selectors,
                "sequences": [{"name": s["name"], "flowCritical": True} for s in sequences], "sizes": {}}
    if tutorial:
        contract["autoplay"] = "ANI_IN"
    return layout, contract


def notice_screen():
    root = "kvNoticeLayer"
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                label("LAB_TITLE_SE", 320, 1080, 28), label("LAB_INTITLE_SNOT", 120, 980),
                label("TXT_NOTICE_NAME_SNOT", 360, 980, 24), label("TXT_TEAM_INFO_SNOT", 520, 1080, 18),
                {"class": "ScrollView", "member": "SCV_NOTICE_SNOT", "viewSize": [600, 600],
                 "direction": "vertical", "position": [20, 320]},
                {"class": "kvMenu", "children": [
                    {"class": "MenuItemImage", "selector": "NOTICE_BACK_SNOT", "normal": "CM_BACK.png",
                     "selected": "CM_BACK_ON.png", "position": [60, 1080]}]}]
    members = {"LAB_TITLE_SE": "Label", "LAB_INTITLE_SNOT": "Label", "TXT_NOTICE_NAME_SNOT": "Label",
               "TXT_TEAM_INFO_SNOT": "Label", "SCV_NOTICE_SNOT": "ScrollView"}
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": ["NOTICE_BACK_SNOT"], "sequences": [],
                "sizes": {}}
    return layout, contract


def notice_popup():
    layout, contract = popups.popup("POPUP_NOTICE_OK_LAYER", "ok", [])
    layout["root"]["children"].append({"class": "ScrollView", "member": "SCV_NOTICE_POPUP",
                                       "viewSize": [560, 260], "direction": "vertical",
                                       "position": [40, 460]})
    contract["members"]["SCV_NOTICE_POPUP"] = "ScrollView"
    return layout, contract


def attend_popup():
    layout, contract = popups.popup("POPUP_ATTEND_REWARD_LAYER", "ok", [])
    layout["root"]["timelines"]["OPEN"] = fade(OPEN_LENGTH)
    layout["sequences"] = [{"name": "OPEN", "length": OPEN_LENGTH}]
    kids = layout["root"]["children"]
    members = contract["members"]
    kids += [label("LAB_TITLE_PAR", 320, 1060, 28), label("LAB_MESSAGE_PAR", 320, 1020, 18)]
    members.update({"LAB_TITLE_PAR": "Label", "LAB_MESSAGE_PAR": "Label"})
    for d in range(1, DAYS + 1):
        x = 60 + 87 * ((d - 1) % 7)
        y = 940 - 120 * ((d - 1) // 7)
        kinds = [{"class": "Node", "member": "GROUP_REWARD_TYPE%d_%d" % (k, d), "position": [0, 10],
                  "children": [{"class": "Sprite", "image": "REWARD_TYPE_%d.png" % k, "position": [0, 0]}]}
                 for k in range(1, 6)]
        kinds.append({"class": "Node", "member": "GROUP_REWARD_TYPE6_%d" % d, "position": [0, 10],
                      "children": [{"class": "Sprite", "image": "REWARD_TYPE_6.png", "position": [0, 0]}]})
        card = [{"class": "Sprite", "member": "SPR_CICON_IMAGE_%d" % d, "image": "CM_CARD_ICON.png",
                 "position": [0, 10], "scale": 0.5},
                label("TXT_CICON_LEVEL_%d" % d, 0, -20, cls="BitmapLabel"),
                {"class": "Sprite", "member": "SPR_CICON_TYPE_%d" % d, "image": "CM_ATTR_ICON.png",
                 "position": [18, 28]}]
        kinds[4]["children"] += card
        kids.append({"class": "Node", "member": "GROUP_%d" % d, "position": [x, y], "children": kinds + [
            label("LAB_REWARD_VALUE%d" % d, 0, -40, 14),
            {"class": "Sprite", "member": "GRA_REWARD_CLEAR%d" % d, "image": "ATTEND_CLEAR.png",
             "position": [0, 0], "visible": False}]})
        members.update({"GROUP_%d" % d: "Node", "LAB_REWARD_VALUE%d" % d: "Label",
                        "GRA_REWARD_CLEAR%d" % d: "Sprite", "SPR_CICON_IMAGE_%d" % d: "Sprite",
                        "TXT_CICON_LEVEL_%d" % d: "BitmapLabel", "SPR_CICON_TYPE_%d" % d: "Sprite"})
        members.update({"GROUP_REWARD_TYPE%d_%d" % (k, d): "Node" for k in range(1, 7)})
    return layout, contract


def stamp():
    root = "kvCCBLayer"
    layout = {"layout": 1,
              "root": {"class": root, "size": [80, 80],
                       "timelines": {"ANI_STAMP_ON": {"opacity": [[0, 0], [STAMP_LENGTH, 255]]}},
                       "children": [{"class": "Sprite", "image": "ATTEND_STAMP.png", "position": [0, 0]}]},
              "sequences": [{"name": "ANI_STAMP_ON", "length": STAMP_LENGTH}], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [],
                "sequences": [{"name": "ANI_STAMP_ON", "flowCritical": True}], "sizes": {}}
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        for n in range(1, FIGURES + 1):
            table["HOME_BG_%d.png" % n] = [640, 1136]
            table["HOME_DAZO_%d.png" % n] = [400, 600]
        table["MENU_BAR_BG.png"] = [640, 220]
        table["ATTEND_CLEAR.png"] = [72, 72]
        table["ATTEND_STAMP.png"] = [80, 80]


def main():
    layoutfiles.write(OUT, "SCENE_HOME.ccbi", *home())
    for n in range(1, FIGURES + 1):
        layoutfiles.write(OUT, "HOME_DAZO_%d.ccbi" % n, *hero(n))
    layoutfiles.write(OUT, "COM_MAIN_MENU.ccbi", *bar("kvMenuBarLayer", False))
    layoutfiles.write(OUT, "COM_TUTO_MENU.ccbi", *bar("kvTutoMenuBarLayer", True))
    layoutfiles.write(OUT, "SCENE_ETC_NOTICE_VIEW.ccbi", *notice_screen())
    layoutfiles.write(OUT, "POPUP_NOTICE_OK.ccbi", *notice_popup())
    layoutfiles.write(OUT, "COMMON_TEXT_VIEW.ccbi", *widgets.text_view())
    layoutfiles.write(OUT, "COMMON_TEXT_VIEW_POPUP.ccbi", *widgets.text_view())
    layoutfiles.write(OUT, "POPUP_ATTEND_REWARD.ccbi", *attend_popup())
    layoutfiles.write(OUT, "COMMON_ATTEND_STAMP.ccbi", *stamp())
    images()


if __name__ == "__main__":
    main()
