#!/usr/bin/env python3
"""Writes the layouts of the shared widgets (page rows, the sort popup, the text view) and their
contracts into Resources/data/, and the demo list row into host/layouts/. Run from the
repository root after editing the tables."""
import json
import os

from buttons import image_button, menu_button
from layoutfiles import write
from listcells import cell_base

OUT = os.path.join("Resources", "data")
DEMO_OUT = os.path.join("host", "layouts")
OPEN_LENGTH = 0.2
ROW = [600, 100]


def page_row():
    """A "previous"/"next" row: one wide button with its caption."""
    layout = {"layout": 1,
              "root": {"class": "LIST_MAIL_MORE", "size": ROW, "children": [
                  {"class": "kvListBtnMenu", "member": "MENU_MORE_LKM", "children": [
                      {"class": "MenuItemImage", "selector": "MORE_LKM",
                       "normal": "LIST_MORE_BG.png", "selected": "LIST_MORE_BG_ON.png",
                       "position": [ROW[0] / 2, ROW[1] / 2]}]},
                  {"class": "Label", "member": "TXT_MORE_LKM", "text": "", "font": "Bold",
                   "fontSize": 26, "position": [ROW[0] / 2, ROW[1] / 2]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": "LIST_MAIL_MORE",
                "members": {"MENU_MORE_LKM": "kvListBtnMenu", "TXT_MORE_LKM": "Label"},
                "selectors": ["MORE_LKM"], "sequences": [], "sizes": {}}
    return layout, contract


# index order of the sort popup's buttons: selector name, then member names derive from it
SORT_BUTTONS = ["GET_PCDR", "ATTACK_PCDR", "COST_PCDR", "LEVEL_PCDR", "ATTRIBUTE_PCDR",
                "RARE_PCDR", "HP_PCDR", "HEAL_PCDR", "TYPE_PCDR"]


def sort_popup():
    root = "POPUP_CARD_DROPMENU_LAYER"
    items, labels = [], []
    members = {"TXT_TITLE_PCDR": "Label"}
    for i, sel in enumerate(SORT_BUTTONS):
        x = 140 + 180 * (i % 3)
        y = 700 - 110 * (i // 3)
        items.append(image_button("BTN_" + sel, sel, x, y, scale=0.8))
        labels.append({"class": "Label", "member": "LAB_" + sel, "text": "", "font": "Bold",
                       "fontSize": 24, "position": [x, y]})
        members["BTN_" + sel] = "MenuItemImage"
        members["LAB_" + sel] = "Label"
    items.append(menu_button(None, "CLOSE_PCDR", 320, 360))
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
                {"class": "Label", "member": "TXT_TITLE_PCDR", "text": "", "font": "Bold",
                 "fontSize": 28, "position": [320, 800]},
                {"class": "kvMenu", "children": items}] + labels
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": SORT_BUTTONS + ["CLOSE_PCDR"],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": {}}
    return layout, contract


def text_view():
    root = "COMMON_TEXT_LAYER"
    layout = {"layout": 1,
              "root": {"class": root, "size": [600, 400], "children": [
                  {"class": "Label", "member": "TEXT_VIEW", "text": "", "font": "Normal",
                   "fontSize": 20, "dimensions": [580, 0], "anchor": [0, 0],
                   "position": [10, 0]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": {"TEXT_VIEW": "Label"}, "selectors": [],
                "sequences": [], "sizes": {}}
    return layout, contract


def demo_row():
    """A list cell of the widget demo: the cell's button images and its caption."""
    children = cell_base(ROW, "LIST_MORE_BG") + [
        {"class": "Label", "member": "TXT_ROW", "text": "", "font": "Bold", "fontSize": 24,
         "position": [ROW[0] / 2, ROW[1] / 2]}]
    layout = {"layout": 1, "root": {"class": "LIST_DEMO_ROW", "size": ROW, "children": children},
              "sequences": [], "autoplay": None}
    return layout, None


def main():
    write(OUT, "LIST_KAKAO_MORE.ccbi", *page_row())
    write(OUT, "LIST_MAIL_MORE.ccbi", *page_row())
    write(OUT, "POPUP_CARD_DROPMENU.ccbi", *sort_popup())
    write(OUT, "COMMON_TEXT_LAYER.ccbi", *text_view())
    write(DEMO_OUT, "LIST_DEMO_ROW.ccbi", *demo_row())


if __name__ == "__main__":
    main()
