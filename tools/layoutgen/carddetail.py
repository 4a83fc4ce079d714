#!/usr/bin/env python3
"""Writes the card detail popup, the large card frame, the card book scene and its icon, with their
contracts, into Resources/data/, the common atlas of attribute icons beside them, and their images
into Resources/images.json. Run from the repository root after editing the tables."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
ATLAS = "ATLAS_CM.plist"
ATLAS_IMAGE = "ATLAS_CM.png"
ATTRS = ("fire", "light", "wood", "dark", "water")
LENGTH = 0.2
BIG = [360, 480]


def fade(name, start, end):
    return {name: {"opacity": [[0, start], [LENGTH, end]]}}


def button_menu(buttons, members):
    """A menu of two-state buttons (selector, member or None, image, position); the named ones are bound."""
    items = []
    for selector, member, image, position in buttons:
        item = {"class": "kvMenuButtonItem", "selector": selector, "normal": image + ".png",
                "selected": image + "_ON.png", "position": position}
        if member:
            item["member"] = member
            members[member] = "MenuItemImage"
        items.append(item)
    return {"class": "kvMenu", "children": items}


def detail():
    root = "POPUP_CARD_DETAIL_LAYER"
    members = {}

    def node(kind, member, position, **extra):
        members[member] = kind
        n = {"class": kind, "member": member, "position": position}
        if kind in ("Label", "StrokeLabel"):
            n.update({"text": "", "font": "Bold", "fontSize": extra.pop("size", 22)})
        if kind == "StrokeLabel":
            n.update({"strokeColor": [60, 30, 10], "strokeSize": 2})
        if kind == "BitmapLabel":
            n.update({"text": ""})
        n.update(extra)
        return n

    captions = [("LAB_TITLE_PCD", [320, 1040]), ("LAB_CARD_COST_PCD", [80, 470]),
                ("LAB_CARD_LEVEL_PCD", [80, 440]), ("LAB_CARD_HP_PCD", [80, 410]),
                ("LAB_CARD_ATTACK_PCD", [80, 380]), ("LAB_CARD_HEAL_PCD", [80, 350]),
                ("LAB_ASKILL_TITLE_PCD", [80, 280]), ("LAB_LSKILL_TITLE_PCD", [80, 190])]
    texts = [("TXT_CARD_NAME_PCD", [320, 1000]), ("TXT_CARD_NUM_PCD", [120, 1000]),
             ("TXT_CARD_TYPE_PCD", [520, 1000]), ("TXT_CARD_COST_PCD", [200, 470]),
             ("TXT_CARD_HP_PCD", [200, 410]), ("TXT_CARD_ATTACK_PCD", [200, 380]),
             ("TXT_CARD_HEAL_PCD", [200, 350]), ("TXT_ADD_HP_PCD", [300, 410]),
             ("TXT_ADD_ATTACK_PCD", [300, 380]), ("TXT_ADD_HEAL_PCD", [300, 350]),
             ("TXT_ADD_HPLEVEL_PCD", [380, 410]), ("TXT_ADD_ATTACKLEVEL_PCD", [380, 380]),
             ("TXT_ADD_HEALLEVEL_PCD", [380, 350]), ("TXT_ASKILL_LEVEL_PCD", [240, 280]),
             ("TXT_ASKILL_TURN_PCD", [480, 280]), ("TXT_ASKILL_NAME_PCD", [320, 250]),
             ("TXT_ASKILL_DESC_PCD", [320, 220]), ("TXT_LSKILL_NAME_PCD", [320, 160]),
             ("TXT_LSKILL_DESC_PCD", [320, 130]), ("TXT_CARDGET_DESC_PCD", [320, 90])]
    children = [{"class": "Sprite", "image": "CARD_DETAIL_BG.png", "position": [320, 568]}]
    children += [node("Label", m, p) for m, p in captions]
    children += [node("Label", m, p) for m, p in texts]
    children += [
        node("Sprite", "SPR_CICON_IMAGE_PCD", [80, 920], image="NO_SELECT_CARD.png", z=1),
        node("Sprite", "SPR_CICON_TYPE_PCD", [130, 960], image="attr_fire_s.png", visible=False),
        node("NineSliceSprite", "FRM_BG2_PCD", [440, 530], image="CARD_DETAIL_ROW.png"),
        node("NineSliceSprite", "FRM_BG3_PCD", [440, 560], image="CARD_DETAIL_ROW.png"),
        node("Node", "CARD_IMAGE_LAYER", [320, 740]),
        node("BitmapLabel", "TXT_CARD_LEVEL_PCD", [200, 440]),
        node("StrokeLabel", "TXT_CARD_MAX_PCD", [300, 440]),
        node("BitmapLabel", "TXT_CARD_EXP_PCD", [560, 560]),
        node("BitmapLabel", "TXT_CARD_MAXEXP_PCD", [560, 530]),
        node("StrokeLabel", "LAB_CARD_EXP_PCD", [400, 560]),
        node("StrokeLabel", "LAB_CARD_MAXEXP_PCD", [400, 530]),
    ]
    buttons = [("CLOSE_PCD", None, "CARD_DETAIL_CLOSE", [580, 1060]),
               ("ZOOM_PCD", None, "CARD_DETAIL_ZOOM", [540, 640]),
               ("CARD_LINK_PCD", "BTN_CARD_LINK_PCD", "CARD_DETAIL_LINK", [540, 90])]
    children.append(button_menu(buttons, members))
    members["GROUP_TOOLTIP"] = "Node"
    members["LAB_TOOLTIP_PCD"] = "Label"
    children.append({"class": "Node", "member": "GROUP_TOOLTIP", "position": [400, 140], "visible": False,
                     "children": [{"class": "Sprite", "image": "CARD_DETAIL_TOOLTIP.png"},
                                  {"class": "Label", "member": "LAB_TOOLTIP_PCD", "text": "", "font": "Bold",
                                   "fontSize": 20}]})
    sequences = ["OPEN", "OPEN_LOCK", "ZOOMIN", "ZOOMOUT"]
    timelines = {}
    timelines.update(fade("OPEN", 0, 255))
    timelines.update(fade("OPEN_LOCK", 0, 160))
    timelines.update({"ZOOMIN": {"scale": [[0, 1.0], [LENGTH, 1.4]]},
                      "ZOOMOUT": {"scale": [[0, 1.4], [LENGTH, 1.0]]}})
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "timelines": timelines,
                                    "children": children},
              "sequences": [{"name": n, "length": LENGTH} for n in sequences], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [b[0] for b in buttons],
                "sequences": [{"name": n, "flowCritical": n == "OPEN"} for n in sequences], "sizes": {}}
    return layout, contract


def big_card():
    root = "COMMON_CARDB_IMAGE_LAYER"
    children = [
        {"class": "Sprite", "member": "IMG_CARD_IMAGE_CCIB", "image": "CARD_BIG_NONE.png", "z": -1,
         "position": [BIG[0] / 2, BIG[1] / 2]},
        {"class": "Sprite", "member": "GRA_CARD_FRAME_CCIB", "image": "CARD_BIG_FRAME_N.png", "z": -1,
         "position": [BIG[0] / 2, BIG[1] / 2]},
        {"class": "Sprite", "member": "SPR_CARD_RARE_CCIB", "image": "CARD_BIG_MARK.png", "z": 1,
         "anchor": [0, 0.5], "position": [20, 60]},
        {"class": "Sprite", "member": "SPR_CARD_MAXRARE_CCIB", "image": "CARD_BIG_MARK.png", "z": 1,
         "anchor": [0, 0.5], "position": [20, 90]},
        {"class": "Sprite", "member": "SPR_CARD_MTYPE_CCIB", "image": "attr_fire_l.png",
         "position": [320, 440], "visible": False},
        {"class": "BitmapLabel", "member": "TXT_CARD_NAME_CCIB", "text": "", "position": [180, 24]},
    ]
    members = {"IMG_CARD_IMAGE_CCIB": "Sprite", "GRA_CARD_FRAME_CCIB": "Sprite", "SPR_CARD_RARE_CCIB": "Sprite",
               "SPR_CARD_MAXRARE_CCIB": "Sprite", "SPR_CARD_MTYPE_CCIB": "Sprite",
               "TXT_CARD_NAME_CCIB": "BitmapLabel"}
    layout = {"layout": 1, "root": {"class": root, "size": BIG, "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def book():
    root = "SCENE_CARD_BOOK_LAYER"
    members = {}
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
    for k in range(1, 29):
        row, col = divmod(k - 1, 4)
        member = "CARD%d" % k
        members[member] = "Node"
        children.append({"class": "Node", "member": member, "position": [80 + col * 160, 960 - row * 120],
                         "size": [96, 96]})
    for member, y in (("LAB_TITLE_SCB", 1080), ("TXT_RECENT_PAGE_SCB", 110), ("TXT_MAX_PAGE_SCB", 110)):
        members[member] = "Label"
        x = {"LAB_TITLE_SCB": 320, "TXT_RECENT_PAGE_SCB": 290, "TXT_MAX_PAGE_SCB": 350}[member]
        children.append({"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": 24,
                         "position": [x, y]})
    buttons = [("BACK_SCB", None, "CM_BTN_BACK", [60, 1080]),
               ("LEFTARROW_SCB", "BTN_LEFTARROW_SCB", "CARD_BOOK_LEFT", [120, 110]),
               ("RIGHTARROW_SCB", "BTN_RIGHTARROW_SCB", "CARD_BOOK_RIGHT", [520, 110])]
    children.append(button_menu(buttons, members))
    layout = {"layout": 1, "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": [b[0] for b in buttons], "sequences": [],
                "sizes": {}}
    return layout, contract


def book_icon():
    root = "COMMON_CARD_BOOK_LAYER"
    children = [
        {"class": "kvMenu", "children": [
            {"class": "kvMenuButtonItem", "selector": "CICON_SELECT", "normal": "CARD_BOOK_SLOT.png",
             "selected": "CARD_BOOK_SLOT_ON.png", "position": [48, 48]}]},
        {"class": "Sprite", "member": "SPR_CICON_IMAGE", "image": "NO_SELECT_CARD.png", "position": [48, 48]},
        {"class": "Sprite", "member": "SPR_CICON_TYPE", "image": "attr_fire_s.png", "position": [84, 84]},
        {"class": "Sprite", "member": "GRA_CARD_LOCK", "image": "CARD_LOCK.png", "position": [48, 48],
         "visible": False},
        {"class": "BitmapLabel", "member": "LAB_INVITE_LKI", "text": "", "position": [48, 8]},
    ]
    members = {"SPR_CICON_IMAGE": "Sprite", "SPR_CICON_TYPE": "Sprite", "GRA_CARD_LOCK": "Node",
               "LAB_INVITE_LKI": "BitmapLabel"}
    layout = {"layout": 1, "root": {"class": root, "size": [96, 96], "children": children},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": ["CICON_SELECT"], "sequences": [], "sizes": {}}
    return layout, contract


def atlas_frames():
    """The attribute icons, large and small, one row each, then the rune marks of the card ranks."""
    frames = []
    for n, attr in enumerate(ATTRS):
        frames.append(("attr_%s_l.png" % attr, n * 32, 0, 32))
        frames.append(("attr_%s_s.png" % attr, n * 32, 32, 24))
    for n in range(len(ATTRS)):
        frames.append(("rune_%d.png" % (n + 1), n * 32, 64, 32))
    return frames


def atlas():
    layoutfiles.write_atlas(OUT, ATLAS, ATLAS_IMAGE,
                            [(name, x, y, size, size) for name, x, y, size in atlas_frames()])


def images():
    with layoutfiles.image_table() as table:
        table[ATLAS_IMAGE] = [32 * len(ATTRS), 96]
        table["CARD_DETAIL_BG.png"] = [600, 1080]
        table["CARD_DETAIL_ROW.png"] = [300, 28]
        table["CARD_DETAIL_TOOLTIP.png"] = [360, 60]
        for img in ("CARD_DETAIL_CLOSE", "CARD_DETAIL_ZOOM", "CARD_DETAIL_LINK", "CARD_BOOK_LEFT", "CARD_BOOK_RIGHT",
                    "CARD_BOOK_SLOT"):
            size = [96, 96] if img == "CARD_BOOK_SLOT" else [80, 64]
            table[img + ".png"] = size
            table[img + "_ON.png"] = size
        table["CARD_BIG_NONE.png"] = BIG
        for name in ("CARD_BIG_FRAME_N.png", "CARD_BIG_FRAME_R.png", "CARD_BIG_FRAME_SR.png"):
            table[name] = BIG
        table["CARD_BIG_MARK.png"] = [24, 24]
        for n in (1, 2, 3, 5, 6, 7, 8, 9, 10, 11):
            table["card_%04d_l.png" % n] = BIG
            table["icon_%04d.png" % n] = [96, 96]
        for attr in ATTRS:
            table["attr_%s_s.png" % attr] = [24, 24]
        table.setdefault("CM_BTN_BACK.png", [80, 64])
        table.setdefault("CM_BTN_BACK_ON.png", [80, 64])


def main():
    layoutfiles.write(OUT, "POPUP_CARD_DETAIL.ccbi", *detail())
    layoutfiles.write(OUT, "COMMON_CARDB_IMAGE.ccbi", *big_card())
    layoutfiles.write(OUT, "SCENE_CARD_BOOK.ccbi", *book())
    layoutfiles.write(OUT, "COMMON_CARD_BOOK.ccbi", *book_icon())
    atlas()
    images()


if __name__ == "__main__":
    main()
