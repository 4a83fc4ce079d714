#!/usr/bin/env python3
"""Writes the item shop's layouts (the shop screen, the two Voz rows, the battle shop popup) and
their contracts into Resources/data/, and their images into Resources/images.json.
Run from the repository root after editing the tables."""
import os

import layoutfiles
from buttons import menu_button
from labels import label
from listcells import CELL_MEMBERS, cell_base

OUT = os.path.join("Resources", "data")
TAB_LENGTH = 1.0  # "ANI_VOZ", "ANI_STAMINA", "ANI_CARDSLOT"
SCREEN = [640, 1136]
SHOP_ROW = [630, 110]
BATTLE_ROW = [576, 110]
TABS = ["ANI_VOZ", "ANI_STAMINA", "ANI_CARDSLOT"]


def button(member, selector, x, y, normal="CM_BTN_L"):
    return menu_button(member, selector, x, y, normal, scale=0.6)


def shop_screen():
    root = "SCENE_SHOP_LAYER"
    labels = [("LAB_TITLE_SSP", 320, 1080), ("TXT_RECENT_CARDSLOT_SS", 320, 700),
              ("TXT_STAMINA_DESC_SS", 320, 640), ("TXT_BUYSLOT_DESC_SS", 320, 600)]
    buttons = [("BTN_CATE_VOZ_SS", "CATE_VOZ_SS", 120, 980),
               ("BTN_CATE_STAMINA_SS", "CATE_STAMINA_SS", 320, 980),
               ("BTN_CATE_SLOT_SS", "CATE_SLOT_SS", 520, 980),
               ("BTN_BUY_STAMINA_SSP", "BUY_STAMINA_SSP", 320, 520),
               ("BTN_BUY_SLOT_SSP", "BUY_SLOT_SSP", 320, 460),
               (None, "TERMS_SSP", 160, 200),
               (None, "LIST_SSP", 480, 200)]
    children = ([{"class": "Sprite", "image": "SHOP_BG.png", "position": [320, 568]},
                 {"class": "kvMenu", "children": [button(*b) for b in buttons]},
                 {"class": "VOZ_LAYER", "member": "TABLIST_VOZ_SSP", "position": [5, 300]}] +
                [label(m, x, y) for m, x, y in labels])
    timelines = {name: {"opacity": [[0, 255], [TAB_LENGTH, 255]]} for name in TABS}
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "timelines": timelines, "children": children},
              "sequences": [{"name": name, "length": TAB_LENGTH} for name in TABS],
              "autoplay": None}
    members = {m: "Label" for m, _, _ in labels if m != "LAB_TITLE_SSP"}
    members["LAB_TITLE_SSP"] = "Label"
    members.update({b[0]: "MenuItemImage" for b in buttons if b[0]})
    members["TABLIST_VOZ_SSP"] = "VOZ_LAYER"
    contract = {"root": root, "members": members, "selectors": [b[1] for b in buttons],
                "sequences": [{"name": name, "flowCritical": False} for name in TABS],
                "sizes": {}}
    return layout, contract


def voz_row(root, size):
    children = cell_base(size, "LIST_VOZ_BG") + [
        label("TXT_GOODS_NAME_LSR", 30, 75, 24, [0, 0.5]),
        label("TXT_PRICE_VOZ_LSR", 30, 40, 22, [0, 0.5]),
        label("TXT_NOTE_LSR", 30, 15, 16, [0, 0.5]),
        {"class": "kvListBtnMenu", "member": "MENU_BUY_VOZ_LSR", "children": [
            {"class": "MenuItemImage", "selector": "BUY_VOZ_LSR", "normal": "LIST_VOZ_BUY.png",
             "selected": "LIST_VOZ_BUY_ON.png", "disabled": "LIST_VOZ_BUY_OFF.png",
             "position": [size[0] - 80, size[1] / 2]}]},
    ]
    for group, image in [("GROUP_TYPE2", "LIST_VOZ_MARK_ONCE.png"), ("GROUP_TYPE3", "LIST_VOZ_MARK_FIRST.png"),
                         ("GROUP_TYPE4", "LIST_VOZ_MARK_VIP.png")]:
        children.append({"class": "Node", "member": group, "position": [size[0] - 200, size[1] - 25],
                         "visible": False,
                         "children": [{"class": "Sprite", "image": image, "position": [0, 0]}]})
    layout = {"layout": 1, "root": {"class": root, "size": size, "children": children},
              "sequences": [], "autoplay": None}
    members = dict(CELL_MEMBERS)
    members.update({"TXT_GOODS_NAME_LSR": "Label", "TXT_PRICE_VOZ_LSR": "Label", "TXT_NOTE_LSR": "Label",
                    "MENU_BUY_VOZ_LSR": "kvListBtnMenu", "GROUP_TYPE2": "Node", "GROUP_TYPE3": "Node",
                    "GROUP_TYPE4": "Node"})
    contract = {"root": root, "members": members, "selectors": ["BUY_VOZ_LSR"], "sequences": [],
                "sizes": {}}
    return layout, contract


def battle_shop_popup():
    root = "POPUP_BATTLE_SHOP_LAYER"
    children = [{"class": "Sprite", "image": "POPUP_BATTLE_SHOP_BG.png", "position": [320, 568]},
                {"class": "BATTLE_VOZ_LAYER", "member": "TABLIST_VOZ_PBSP", "position": [32, 200]},
                {"class": "kvMenu", "children": [
                    {"class": "MenuItemImage", "member": "BTN_CLOSE_POPUP", "selector": "CLOSE_POPUP",
                     "normal": "CM_BTN_CLOSE.png", "selected": "CM_BTN_CLOSE_ON.png",
                     "disabled": "CM_BTN_CLOSE_OFF.png", "position": [580, 960]}]}]
    layout = {"layout": 1, "root": {"class": root, "size": SCREEN, "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root,
                "members": {"BTN_CLOSE_POPUP": "MenuItemImage", "TABLIST_VOZ_PBSP": "BATTLE_VOZ_LAYER"},
                "selectors": ["CLOSE_POPUP"], "sequences": [], "sizes": {}}
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        table["SHOP_BG.png"] = SCREEN
        table["POPUP_BATTLE_SHOP_BG.png"] = [600, 900]
        for name in ["LIST_VOZ_BG.png", "LIST_VOZ_BG_ON.png"]:
            table[name] = SHOP_ROW
        for name in ["LIST_VOZ_BUY.png", "LIST_VOZ_BUY_ON.png", "LIST_VOZ_BUY_OFF.png"]:
            table[name] = [140, 70]
        for name in ["LIST_VOZ_MARK_ONCE.png", "LIST_VOZ_MARK_FIRST.png", "LIST_VOZ_MARK_VIP.png"]:
            table[name] = [90, 36]
        for name in ["CM_BTN_CLOSE.png", "CM_BTN_CLOSE_ON.png", "CM_BTN_CLOSE_OFF.png"]:
            table.setdefault(name, [60, 60])


def main():
    layoutfiles.write(OUT, "SCENE_SHOP.ccbi", *shop_screen())
    layoutfiles.write(OUT, "LIST_SHOP_VOZ.ccbi", *voz_row("LIST_SHOP_VOZ", SHOP_ROW))
    layoutfiles.write(OUT, "LIST_BATTLE_SHOP_VOZ.ccbi", *voz_row("LIST_BATTLE_SHOP_VOZ", BATTLE_ROW))
    layoutfiles.write(OUT, "POPUP_BATTLE_SHOP.ccbi", *battle_shop_popup())
    images()


if __name__ == "__main__":
    main()
