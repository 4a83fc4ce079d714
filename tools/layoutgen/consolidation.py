#!/usr/bin/env python3
"""Writes the consolidation and evolution screens and their result screens, with their contracts,
into Resources/data/, and their images into Resources/images.json. Run from the repository root
after editing the tables."""
import os

import layoutfiles

OUT = os.path.join("Resources", "data")
LENGTH = 0.2
SIZE = [640, 1136]


class Screen:
    """One layout under construction: its children, menu items and the contract's members."""

    def __init__(self, root):
        self.root = root
        self.members = {}
        self.children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
        self.items = []
        self.selectors = []

    def add(self, node, kind):
        if "member" in node:
            self.members[node["member"]] = kind
        self.children.append(node)
        return node

    def sprite(self, member, image, position, visible=True):
        node = {"class": "Sprite", "member": member, "image": image, "position": position}
        if not visible:
            node["visible"] = False
        return self.add(node, "Sprite")

    def label(self, member, position, size=22):
        return self.add({"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
                         "position": position}, "Label")

    def bitmap(self, member, position):
        return self.add({"class": "BitmapLabel", "member": member, "text": "", "position": position},
                        "BitmapLabel")

    def stroke(self, member, position, size=20):
        return self.add({"class": "StrokeLabel", "member": member, "text": "", "font": "Bold", "fontSize": size,
                         "strokeColor": [60, 30, 10], "strokeSize": 2, "position": position}, "StrokeLabel")

    def group(self, member, position, image=None, visible=True):
        node = {"class": "Node", "member": member, "position": position, "children": []}
        if image:
            node["children"].append({"class": "Sprite", "image": image, "position": [0, 0]})
        if not visible:
            node["visible"] = False
        return self.add(node, "Node")

    def button(self, selector, image, position, member=None, disabled=False):
        node = {"class": "MenuItemImage", "selector": selector, "normal": image + ".png",
                "selected": image + "_ON.png", "position": position}
        if member:
            node["member"] = member
            self.members[member] = "MenuItemImage"
        if disabled:
            node["disabled"] = image + "_OFF.png"
        self.items.append(node)
        if selector not in self.selectors:
            self.selectors.append(selector)

    def write(self, name, timelines=()):
        children = self.children + [{"class": "kvMenu", "children": self.items}]
        layout = {"layout": 1, "root": {"class": self.root, "size": SIZE, "children": children},
                  "sequences": [{"name": n, "length": LENGTH} for n in timelines], "autoplay": None}
        contract = {"root": self.root, "members": self.members, "selectors": self.selectors,
                    "sequences": [{"name": n, "flowCritical": False} for n in timelines], "sizes": {}}
        layoutfiles.write(OUT, name, layout, contract)


# Slot pictures: the target above, five materials below; each drop area reaches 60 above the
# picture's top half, and the detail buttons sit below the centres, outside those areas.
TARGET = [100, 380]


def material_position(i):
    return [80 + 120 * i, 150]


def consolidation():
    s = Screen("SCENE_CARD_CONS_LAYER")
    s.sprite("IMG_TARGETCARD_SCC", "NO_SELECT_CARD.png", TARGET)
    s.sprite("SPR_TARGETCARD_TYPE_SCC", "attr_fire_l.png", [TARGET[0] + 40, TARGET[1] + 60], False)
    s.button("TARGETCARD_SCC", "CARD_INFO_BTN", [TARGET[0] + 40, TARGET[1] - 65])
    for i in range(5):
        n = i + 1
        x, y = material_position(i)
        s.sprite("IMG_CICON%d_IMAGE_SCC" % n, "NO_SELECT_CARD.png", [x, y])
        s.sprite("SPR_CICON%d_TYPE_SCC" % n, "attr_fire_l.png", [x + 40, y + 60], False)
        s.bitmap("TXT_CICON%d_LEVEL_SCC" % n, [x, y + 60])
        s.stroke("LAB_CICON%d_SKILL_SCC" % n, [x, y + 30], 16)
        s.button("CICON%d_SELECT_SCC" % n, "CARD_INFO_BTN", [x + 40, y - 65])
    s.label("LAB_TITLE_SCC", [320, 1100], 30)
    s.label("LAB_MATERIAL_CARD_SCC", [320, 250])
    s.label("LAB_GETEXP_SCC", [420, 330])
    s.label("TXT_GETEXP_SCC", [560, 330])
    for member, y in (("TXT_TARGETLEVEL_SCC", 520), ("TXT_MAXLEVEL_SCC", 490), ("TXT_TARGETMAX_SCC", 460),
                      ("TXT_TARGETEXP_SCC", 430), ("TXT_REMAINEXP_SCC", 400)):
        s.bitmap(member, [260, y])
    for member, y in (("TXT_TARGETHP_SCC", 520), ("TXT_TARGETATTACK_SCC", 490), ("TXT_TARGETHEAL_SCC", 460),
                      ("TXT_TARGETSLEVEL_SCC", 430)):
        s.label(member, [440, y], 18)
    s.bitmap("TXT_MYMONEY_SCC", [500, 1100])
    s.bitmap("TXT_USEMONEY_SCC", [440, 40])
    s.sprite("GRA_EXMARK_GOLD", "CARD_GOLD_SHORT.png", [380, 40], False)
    s.stroke("LAB_OPTION2_SCC", [90, 640])
    s.stroke("LAB_CARD_CONS_TIP", [320, 600], 16)
    s.button("BACK_SCC", "CM_BACK", [60, 1100])
    s.button("DETAILINFO_SCC", "CARD_DETAIL_BTN", [580, 640])
    s.button("OPTION_SCC", "CARD_OPTION_BTN", [90, 640])
    s.button("AUTO_SCC", "CARD_AUTO_BTN", [130, 40], "BTN_AUTO_SCC", True)
    s.button("CARDCONS_SCC", "CARD_CONS_BTN", [540, 40], "BTN_CARDCONS_SCC", True)
    s.write("SCENE_CARD_CONS.ccbi", ["SELECTTARGETCARD"] + ["SELECTDECK%d" % (i + 1) for i in range(5)])


def evolution():
    s = Screen("SCENE_CARD_EVOL_LAYER")
    s.sprite("IMG_TARGETCARD_SCE", "NO_SELECT_CARD.png", TARGET)
    s.sprite("SPR_TARGETCARD_TYPE_SCE", "attr_fire_l.png", [TARGET[0] + 40, TARGET[1] + 60], False)
    s.button("TARGETCARD_SCE", "CARD_INFO_BTN", [TARGET[0] + 40, TARGET[1] - 65])
    s.sprite("IMG_RESULTCARD_SCE", "NO_SELECT_CARD.png", [540, 380])
    s.sprite("SPR_RESULTCARD_TYPE_SCE", "attr_fire_l.png", [580, 440], False)
    s.button("RESULTCARD_SCE", "CARD_INFO_BTN", [580, 315])
    for i in range(5):
        n = i + 1
        x, y = material_position(i)
        s.sprite("SPR_CICON%d_IMAGE_SCE" % n, "NO_SELECT_CARD.png", [x, y])
        s.sprite("SPR_CICON%d_TYPE_SCE" % n, "attr_fire_l.png", [x + 40, y + 60], False)
        s.bitmap("TXT_CICON%d_HAVE_SCE" % n, [x + 20, y - 100])
        s.stroke("LAB_CICON%d_HAVE_SCE" % n, [x - 20, y - 100], 16)
        s.button("CICON%d_SELECT_SCE" % n, "CARD_INFO_BTN", [x + 40, y - 65])
    s.label("LAB_TITLE_SCE", [320, 1100], 30)
    s.label("LAB_MATERIAL_CARD_SCE", [320, 250])
    s.label("LAB_TARGETSLEVEL_SCE", [200, 400], 16)
    s.bitmap("TXT_TARGETLEVEL_SCE", [220, 520])
    s.bitmap("TXT_RESULTLEVEL_SCE", [420, 520])
    for prefix, x in (("TXT_TARGET", 220), ("TXT_RESULT", 420)):
        for part, y in (("HP", 490), ("ATTACK", 460), ("HEAL", 430), ("SLEVEL", 400)):
            s.label("%s%s_SCE" % (prefix, part), [x, y], 18)
    s.bitmap("TXT_MYMONEY_SCE", [500, 1100])
    s.bitmap("TXT_USEMONEY_SCE", [440, 40])
    s.sprite("GRA_EXMARK_GOLD", "CARD_GOLD_SHORT.png", [380, 40], False)
    s.sprite("GRA_EXMARK_LEVEL", "CARD_LEVEL_SHORT.png", [220, 550], False)
    s.label("LAB_OPTION_SCE", [320, 680], 16)
    s.stroke("LAB_OPTION2_SCE", [90, 640])
    s.stroke("LAB_CARD_EVOL_TIP", [320, 600], 16)
    s.button("BACK_SCE", "CM_BACK", [60, 1100])
    s.button("DETAILINFO_SCE", "CARD_DETAIL_BTN", [580, 640])
    s.button("OPTION_SCE", "CARD_OPTION_BTN", [90, 640])
    s.button("CARDEVOL_SCE", "CARD_EVOL_BTN", [540, 40], "BTN_CARDEVOL_SCE", True)
    s.write("SCENE_CARD_EVOL.ccbi")


def materials(s):
    for i in range(5):
        x, y = 80 + 120 * i, 300
        s.group("GROUP_MATERIAL_CARD%d" % (i + 1), [x, y])
        s.group("GROUP_MATERIAL_EFFECT%d" % (i + 1), [x, y], "CARD_MATERIAL_EFFECT.png", False)


def consolidation_result():
    s = Screen("SCENE_CARD_RECONS_LAYER")
    s.group("GROUP_CON_CARD", [320, 820])
    materials(s)
    for member, image in (("GROUP_GOOD", "CONS_GRADE_GOOD.png"), ("GROUP_GREAT", "CONS_GRADE_GREAT.png"),
                          ("GROUP_PERFECT", "CONS_GRADE_PERFECT.png")):
        s.group(member, [320, 1000], image, False)
    s.label("LAB_TITLE_SCRC", [320, 1100], 30)
    s.label("LAB_DETAILINFO_SCRC", [150, 60])
    s.label("LAB_OK_SCRC", [490, 60])
    for i, part in enumerate(("EXP", "LEVEL", "HP", "ATTACK", "HEAL", "SLEVEL")):
        y = 580 - 40 * i
        s.label("LAB_CARD%s_SCRC" % part, [120, y], 18)
        s.bitmap("TXT_BCARD%s_SCRC" % part, [320, y])
        s.bitmap("TXT_ACARD%s_SCRC" % part, [500, y])
    s.button("OK_SCRC", "CARD_RESULT_BTN", [490, 60])
    s.button("DETAILINFO_SCRC", "CARD_RESULT_BTN", [150, 60])
    s.button("DETAILINFO1_SCRC", "CARD_INFO_BTN", [420, 700])
    s.write("SCENE_CARD_RECONS.ccbi")


def evolution_result():
    s = Screen("SCENE_CARD_REEVOL_LAYER")
    s.group("GROUP_EVOL_CARD", [170, 780])
    s.group("GROUP_REEVOL_CARD", [470, 780])
    materials(s)
    s.label("LAB_TITLE_SCRE", [320, 1100], 30)
    s.button("OK_SCRE", "CARD_RESULT_BTN", [490, 60])
    s.button("DETAILINFO_SCRE", "CARD_RESULT_BTN", [150, 60])
    s.button("DETAILINFO1_SCRE", "CARD_INFO_BTN", [560, 620])
    s.write("SCENE_CARD_REEVOL.ccbi")


def images():
    with layoutfiles.image_table() as table:
        for img, size in (("CARD_CONS_BTN", [200, 70]), ("CARD_EVOL_BTN", [200, 70])):
            for suffix in ("", "_ON", "_OFF"):
                table[img + suffix + ".png"] = size
        table["CARD_RESULT_BTN.png"] = [220, 80]
        table["CARD_RESULT_BTN_ON.png"] = [220, 80]
        table["CARD_GOLD_SHORT.png"] = [40, 40]
        table["CARD_LEVEL_SHORT.png"] = [40, 40]
        table["CARD_MATERIAL_EFFECT.png"] = [120, 160]
        for grade in ("GOOD", "GREAT", "PERFECT"):
            table["CONS_GRADE_%s.png" % grade] = [360, 120]


def main():
    consolidation()
    consolidation_result()
    evolution()
    evolution_result()
    images()


if __name__ == "__main__":
    main()
