#!/usr/bin/env python3
"""Writes the card menu's layouts (plain and tutorial) and the card box full popup, with their
contracts, into Resources/data/, and their images into Resources/images.json. Run from the
repository root after editing the tables."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
LENGTH = 0.2
# The tutorial animation numbers the hero's tutorial steps -3 to 1 give.
TUTO_ANIMS = range(1, 6)

# button selector -> (caption member, y); kept above the popups' buttons (y 420), which menus of
# the screen below would otherwise take
MENU = [("ORGANIZING_GCM", "LAB_ORGANIZING_GCM", 940),
        ("CONSOLIDATION_GCM", "LAB_CONSOLIDATION_GCM", 830),
        ("EVOLUTION_GCM", "LAB_EVOLUTION_GCM", 720),
        ("SELL_GCM", "LAB_SELL_GCM", 610),
        ("BOOK_GCM", "LAB_BOOK_GCM", 500)]


def text(member, position, size=26):
    return {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "position": position}


def card_menu(tutorial):
    root = "SCENE_CARD_BGLAYER"
    members = {"LAB_TITLE_SC": "Label"}
    items = []
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                text("LAB_TITLE_SC", [320, 1060], 30)]
    for selector, caption, y in MENU:
        items.append({"class": "MenuItemImage", "selector": selector, "normal": "CARD_MENU_BTN.png",
                      "selected": "CARD_MENU_BTN_ON.png", "position": [320, y]})
        members[caption] = "Label"
    children.append({"class": "kvMenu", "children": items})
    children += [text(caption, [320, y]) for _, caption, y in MENU]
    names = []
    if tutorial:
        names = ["OPEN"] + ["%d_%s" % (n, part) for n in TUTO_ANIMS for part in ("FIRST", "SECOND")]
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [{"name": n, "length": LENGTH} for n in names],
              "autoplay": "OPEN" if tutorial else None}
    contract = {"root": root, "members": members, "selectors": [m[0] for m in MENU],
                "sequences": [{"name": n, "flowCritical": n == "OPEN"} for n in names], "sizes": {}}
    if tutorial:
        contract["autoplay"] = "OPEN"
    return layout, contract


def full_popup():
    root = "POPUP_CARD_FULL_LAYER"
    buttons = [("YES_POPUP", "CARD_FULL_EXTEND", 760), ("NO_POPUP", "CARD_FULL_CONS", 640),
               ("SUB_POPUP", "CARD_FULL_SELL", 520), ("SUB2_POPUP", "CARD_FULL_END", 400)]
    items = [{"class": "MenuItemImage", "selector": sel, "normal": img + ".png",
              "selected": img + "_ON.png", "position": [320, y]} for sel, img, y in buttons]
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                {"class": "Sprite", "image": "CARD_FULL_TEXT.png", "position": [320, 880]},
                {"class": "kvMenu", "children": items}]
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [LENGTH, 255]]}},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": LENGTH}], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [b[0] for b in buttons],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": {}}
    return layout, contract


ATLAS = "ATLAS_CM.plist"
ATLAS_IMAGE = "ATLAS_CM.png"
ATTR = [32, 32]
ATTRIBUTES = ("fire", "light", "wood", "dark", "water")
ICON = [120, 160]


def bitmap(member, position, anchor=None):
    node = {"class": "BitmapLabel", "member": member, "text": "", "position": position}
    if anchor is not None:
        node["anchor"] = anchor
    return node


def target_position(i):
    """Two rows of five below the carousel; each icon's drop area reaches 60 above its top half."""
    return [80 + 120 * (i % 5), 360 if i < 5 else 150]


def sell():
    root = "SCENE_CARD_SELL_LAYER"
    members = {}
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
    items = [
        {"class": "MenuItemImage", "selector": "BACK_SCSE", "normal": "CM_BACK.png",
         "selected": "CM_BACK_ON.png", "position": [60, 1100]},
        {"class": "MenuItemImage", "selector": "DETAILINFO_SCSE", "normal": "CARD_DETAIL_BTN.png",
         "selected": "CARD_DETAIL_BTN_ON.png", "position": [580, 640]},
        {"class": "MenuItemImage", "selector": "OPTION_SCSE", "normal": "CARD_OPTION_BTN.png",
         "selected": "CARD_OPTION_BTN_ON.png", "position": [90, 640]},
        {"class": "MenuItemImage", "member": "BTN_CARDSELL_SCSE", "selector": "CARDSELL_SCSE",
         "normal": "CARD_SELL_BTN.png", "selected": "CARD_SELL_BTN_ON.png",
         "disabled": "CARD_SELL_BTN_OFF.png", "position": [520, 40]},
    ]
    members["BTN_CARDSELL_SCSE"] = "MenuItemImage"
    for i in range(10):
        n = i + 1
        x, y = target_position(i)
        children.append({"class": "Sprite", "member": "IMG_CICON%d_IMAGE_SCSE" % n,
                         "image": "NO_SELECT_CARD.png", "position": [x, y]})
        children.append({"class": "Sprite", "member": "SPR_CICON%d_TYPE_SCSE" % n,
                         "image": "attr_fire_l.png", "position": [x + 40, y + 60], "visible": False})
        children.append(bitmap("TXT_CICON%d_LEVEL_SCSE" % n, [x, y + 60]))
        children.append(bitmap("TXT_CICON%d_MONEY_SCSE" % n, [x - 20, y - 65]))
        # the detail button sits below the icon's centre, outside its drag area
        items.append({"class": "MenuItemImage", "selector": "CICON%d_SELECT_SCSE" % n,
                      "normal": "CARD_INFO_BTN.png", "selected": "CARD_INFO_BTN_ON.png",
                      "position": [x + 40, y - 65]})
        for kind, member in (("Sprite", "IMG_CICON%d_IMAGE_SCSE"), ("Sprite", "SPR_CICON%d_TYPE_SCSE"),
                             ("BitmapLabel", "TXT_CICON%d_LEVEL_SCSE"), ("BitmapLabel", "TXT_CICON%d_MONEY_SCSE")):
            members[member % n] = kind
    children.append({"class": "kvMenu", "children": items})
    children += [bitmap("TXT_GETMONEY_SCSE", [330, 40], [1, 0.5]), bitmap("TXT_MYMONEY_SCSE", [330, 1100], [1, 0.5]),
                 text("LAB_TITLE_SCSE", [320, 1100], 30), text("LAB_SELL_CARD_SCSE", [320, 470], 22),
                 text("LAB_GETMONEY_SCSE", [120, 40], 22),
                 {"class": "StrokeLabel", "member": "LAB_OPTION2_SCSE", "text": "", "font": "Bold",
                  "fontSize": 20, "strokeColor": [60, 30, 10], "strokeSize": 2, "position": [90, 640]}]
    members.update({"TXT_GETMONEY_SCSE": "BitmapLabel", "TXT_MYMONEY_SCSE": "BitmapLabel",
                    "LAB_TITLE_SCSE": "Label", "LAB_SELL_CARD_SCSE": "Label", "LAB_GETMONEY_SCSE": "Label",
                    "LAB_OPTION2_SCSE": "StrokeLabel"})
    names = ["SELECTDECK%d" % (i + 1) for i in range(10)]
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [{"name": n, "length": LENGTH} for n in names], "autoplay": None}
    selectors = ["BACK_SCSE", "DETAILINFO_SCSE", "CARDSELL_SCSE", "OPTION_SCSE"] + \
        ["CICON%d_SELECT_SCSE" % (i + 1) for i in range(10)]
    contract = {"root": root, "members": members, "selectors": selectors,
                "sequences": [{"name": n, "flowCritical": False} for n in names], "sizes": {}}
    return layout, contract


def button(selector, image, position, member=None, disabled=False):
    node = {"class": "MenuItemImage", "selector": selector, "normal": image + ".png",
            "selected": image + "_ON.png", "position": position}
    if member:
        node["member"] = member
    if disabled:
        node["disabled"] = image + "_OFF.png"
    return node


def organise():
    root = "ORGA_LAYER"
    members = {}

    def add(node, kind):
        members[node["member"]] = kind
        return node

    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
    items = [button("BACK_SCO", "CM_BACK", [60, 1100], "BTN_BACK_SCO", True),
             button("DETAILINFO_SCO", "CARD_DETAIL_BTN", [580, 640]),
             button("OPTION_SCO", "CARD_OPTION_BTN", [90, 640]),
             button("LEFTARROW_SCO", "CARD_SORT_L", [30, 170]),
             button("RIGHTARROW_SCO", "CARD_SORT_R", [610, 170]),
             button("AUTO_SCO", "CARD_AUTO_BTN", [520, 30], "BTN_AUTO_SCO", True)]
    members.update({"BTN_BACK_SCO": "MenuItemImage", "BTN_AUTO_SCO": "MenuItemImage"})
    for i in range(5):
        n = i + 1
        x, y = 80 + 120 * i, 330
        children.append(add({"class": "Sprite", "member": "SPR_CICON%d_IMAGE_SCO" % n,
                             "image": "NO_SELECT_CARD.png", "position": [x, y]}, "Sprite"))
        children.append(add({"class": "Sprite", "member": "SPR_CICON%d_TYPE_SCO" % n,
                             "image": "attr_fire_l.png", "position": [x + 40, y + 60], "visible": False},
                            "Sprite"))
        children.append(add(bitmap("TXT_CICON%d_LEVEL_SCO" % n, [x, y + 60]), "BitmapLabel"))
        children.append(add(text("LAB_CICON%d_SORT_SCO" % n, [x - 15, y - 85], 16), "Label"))
        children.append(add(text("TXT_CICON%d_SORT_SCO" % n, [x - 15, y - 105], 16), "Label"))
        items.append(button("CICON%d_SELECT_SCO" % n, "CARD_INFO_BTN", [x + 40, y - 65]))
    for d in range(6):
        items.append(button("DECK%d_SCO" % (d + 1), "CARD_DECK_BTN", [100 + 88 * d, 170],
                            "BTN_DECK%d_SCO" % (d + 1), True))
        members["BTN_DECK%d_SCO" % (d + 1)] = "MenuItemImage"
    children.append({"class": "kvMenu", "children": items})
    for a in range(5):
        children.append(add(text("TXT_TYPEAP%d_SCO" % (a + 1), [80 + 120 * a, 110], 18), "Label"))
    for member, x in (("TXT_TOTALHP_SCO", 120), ("TXT_TOTALHEAL_SCO", 250), ("TXT_TOTALCOST_SCO", 380)):
        children.append(add(text(member, [x, 70], 18), "Label"))
    children.append(add({"class": "Sprite", "member": "GRA_EXMARK_COST", "image": "CARD_COST_OVER.png",
                         "position": [440, 70], "visible": False}, "Sprite"))
    children.append(add(text("TXT_LSKILL_NAME_SCO", [320, 480], 20), "Label"))
    children.append(add(text("TXT_LSKILL_DESC_SCO", [320, 455], 18), "Label"))
    children.append(add(text("LAB_TITLE_SCO", [320, 1100], 30), "Label"))
    children.append({"class": "Node", "member": "GROUP_RESET", "visible": False, "children": [
        {"class": "kvMenu", "children": [button("RESET_SCO", "CARD_AUTO_BTN", [300, 30], "BTN_RESET_SCO")]}]})
    members.update({"GROUP_RESET": "Node", "BTN_RESET_SCO": "MenuItemImage"})
    for member, x, y in (("LAB_OPTION2_SCO", 90, 640), ("LAB_AUTO2_SCO", 520, 30)):
        children.append({"class": "StrokeLabel", "member": member, "text": "", "font": "Bold", "fontSize": 20,
                         "strokeColor": [60, 30, 10], "strokeSize": 2, "position": [x, y]})
        members[member] = "StrokeLabel"
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [], "autoplay": None}
    selectors = ["BACK_SCO", "DETAILINFO_SCO", "LEFTARROW_SCO", "RIGHTARROW_SCO", "OPTION_SCO", "AUTO_SCO",
                 "RESET_SCO"] + ["CICON%d_SELECT_SCO" % (i + 1) for i in range(5)] + \
        ["DECK%d_SCO" % (d + 1) for d in range(6)]
    contract = {"root": root, "members": members, "selectors": selectors, "sequences": [], "sizes": {}}
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        table["CARD_MENU_BTN.png"] = [520, 100]
        table["CARD_MENU_BTN_ON.png"] = [520, 100]
        table["CARD_FULL_TEXT.png"] = [480, 120]
        for img, size in (("CARD_DETAIL_BTN", [100, 60]), ("CARD_OPTION_BTN", [140, 60]),
                          ("CARD_SELL_BTN", [200, 70]), ("CARD_INFO_BTN", [36, 36])):
            table[img + ".png"] = size
            table[img + "_ON.png"] = size
        table["CARD_SELL_BTN_OFF.png"] = [200, 70]
        for img, size in (("CARD_AUTO_BTN", [200, 70]), ("CARD_DECK_BTN", [80, 60])):
            for suffix in ("", "_ON", "_OFF"):
                table[img + suffix + ".png"] = size
        table["CM_BACK_OFF.png"] = [96, 72]
        table["CARD_COST_OVER.png"] = [40, 40]
        table["CM_BACK.png"] = [96, 72]
        table["CM_BACK_ON.png"] = [96, 72]
        for img in ("CARD_FULL_EXTEND", "CARD_FULL_CONS", "CARD_FULL_SELL", "CARD_FULL_END"):
            table[img + ".png"] = [360, 90]
            table[img + "_ON.png"] = [360, 90]


def main():
    layoutfiles.write(OUT, "SCENE_CARD.ccbi", *card_menu(False))
    layoutfiles.write(OUT, "SCENE_CARD_TUTO.ccbi", *card_menu(True))
    layoutfiles.write(OUT, "POPUP_FULL_CARDSLOT.ccbi", *full_popup())
    layoutfiles.write(OUT, "SCENE_CARD_SELL.ccbi", *sell())
    layoutfiles.write(OUT, "SCENE_CARD_ORGA.ccbi", *organise())
    # ATLAS_CM.plist (the attribute marks) is written by carddetail.py
    images()


if __name__ == "__main__":
    main()
