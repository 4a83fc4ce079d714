#!/usr/bin/env python3
"""Writes the friend screen's layouts (the screen, its rows and page rows, the friend request
popup) and their contracts into Resources/data/, and their images into Resources/images.json.
Run from the repository root after editing the tables."""
import os

import layoutfiles
import popups
from buttons import menu_button
from labels import label
from listcells import CELL_MEMBERS, cell_base

OUT = os.path.join("Resources", "data")
TAB_LENGTH = 0.3   # "ANI_FLIST", "ANI_MLIST"
ROW = [600, 120]
SCREEN = [640, 1136]


def friend_screen():
    root = "SCENE_FRIEND_LAYER"
    labels = [("LAB_TITLE_SFR", 320, 1080), ("LAB_MAIL_LIST_SFR", 460, 980),
              ("LAB_FRIEND_LIST_SFR", 180, 980), ("LAB_USER_SEARCH_SFR", 500, 900),
              ("LAB_SEARCH_USER2_BTN", 500, 870), ("TXT_SORT_INFO_SFR", 200, 890),
              ("TXT_FRIEND_LIST_SFR", 180, 945), ("TXT_MAIL_LIST_SFR", 460, 945)]
    buttons = [("BTN_FRIEND_LIST_SFR", "FRIEND_LIST_SFR", 180, 980),
               ("BTN_MAIL_LIST_SFR", "MAIL_LIST_SFR", 460, 980),
               (None, "FRIEND_BACK_SFR", 80, 1080),
               (None, "SORT_LEFT_SFR", 60, 890),
               (None, "SORT_RIGHT_SFR", 340, 890),
               (None, "SORT_DROP_SFR", 200, 890),
               (None, "FRIEND_REQUEST_SFR", 500, 885)]
    items = [menu_button(member, selector, x, y, scale=0.6) for member, selector, x, y in buttons]
    tables = [{"class": "FRIENDLIST_LAYER", "member": "TABLIST_FRIEND_LIST_SFR", "position": [10, 150]},
              {"class": "MAILLIST_LAYER", "member": "TABLIST_MAIL_LIST_SFR", "position": [10, 150],
               "visible": False}]
    children = ([{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                 {"class": "kvMenu", "children": items}] + tables +
                [label(m, x, y) for m, x, y in labels])
    timelines = {"ANI_FLIST": {"opacity": [[0, 255], [TAB_LENGTH, 255]]},
                 "ANI_MLIST": {"opacity": [[0, 255], [TAB_LENGTH, 255]]}}
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "timelines": timelines, "children": children},
              "sequences": [{"name": "ANI_FLIST", "length": TAB_LENGTH},
                            {"name": "ANI_MLIST", "length": TAB_LENGTH}],
              "autoplay": None}
    members = {m: "Label" for m, _, _ in labels}
    members.update({"BTN_FRIEND_LIST_SFR": "MenuItemImage", "BTN_MAIL_LIST_SFR": "MenuItemImage",
                    "TABLIST_FRIEND_LIST_SFR": "FRIENDLIST_LAYER",
                    "TABLIST_MAIL_LIST_SFR": "MAILLIST_LAYER"})
    contract = {"root": root, "members": members, "selectors": [b[1] for b in buttons],
                "sequences": [{"name": "ANI_FLIST", "flowCritical": False},
                              {"name": "ANI_MLIST", "flowCritical": False}],
                "sizes": {}}
    return layout, contract


def row_base():
    """The list cell's own members: a touch area, the two pictures of the row button, its menu."""
    return cell_base(ROW, "LIST_FRIEND_BG")


def card_icon(tag, suffix):
    """A row's card icon: its picture, its attribute mark and an invisible button over it (tag "CICON" or
    "HICON", suffix the row's)."""
    names = {"image": "SPR_%s_IMAGE_%s" % (tag, suffix), "type": "SPR_%s_TYPE_%s" % (tag, suffix),
             "menu": "MENU_%s_SELECT_%s" % (tag, suffix), "selector": "%s_SELECT_%s" % (tag, suffix)}
    nodes = [
        {"class": "Sprite", "member": names["image"], "image": "CM_CARD_ICON.png", "position": [60, 60]},
        {"class": "Sprite", "member": names["type"], "image": "CM_ATTR_ICON.png", "position": [95, 95]},
        {"class": "kvListBtnMenu", "member": names["menu"], "children": [
            {"class": "MenuItemImage", "selector": names["selector"], "normal": "CM_CARD_ICON.png",
             "selected": "CM_CARD_ICON.png", "opacity": 0, "position": [60, 60]}]},
    ]
    members = {names["image"]: "Sprite", names["type"]: "Sprite", names["menu"]: "kvListBtnMenu"}
    return nodes, members


def friend_row():
    root = "LIST_FRIEND_LAYER"
    icon, icon_members = card_icon("CICON", "LFL")
    children = row_base() + icon + [
        {"class": "kvListBtnMenu", "member": "MENU_DELETE_LFL", "children": [
            {"class": "MenuItemImage", "member": "BTN_DELETE_LFL", "selector": "DELETE_LFL",
             "normal": "LIST_DELETE_BTN.png", "selected": "LIST_DELETE_BTN_ON.png",
             "disabled": "LIST_DELETE_BTN_OFF.png", "position": [540, 60]}]},
        label("TXT_FRIEND_NAME_LFL", 130, 85, 24, [0, 0.5]),
        label("TXT_FRIEND_RANK_LFL", 130, 55, 20, [0, 0.5]),
        label("TXT_FRIEND_TIME_LFL", 130, 25, 18, [0, 0.5]),
        label("TXT_CICON_INFO_LFL", 60, 15, 18),
    ]
    layout = {"layout": 1, "root": {"class": root, "size": ROW, "children": children},
              "sequences": [], "autoplay": None}
    members = dict(CELL_MEMBERS)
    members.update(icon_members)
    members.update({"MENU_DELETE_LFL": "kvListBtnMenu", "BTN_DELETE_LFL": "MenuItemImage",
                    "TXT_FRIEND_NAME_LFL": "Label", "TXT_FRIEND_RANK_LFL": "Label",
                    "TXT_FRIEND_TIME_LFL": "Label", "TXT_CICON_INFO_LFL": "Label"})
    contract = {"root": root, "members": members, "selectors": ["DELETE_LFL", "CICON_SELECT_LFL"],
                "sequences": [], "sizes": {}}
    return layout, contract


def page_row():
    """A "previous"/"next" row like the mail list's."""
    layout = {"layout": 1,
              "root": {"class": "LIST_MAIL_MORE", "size": [600, 100], "children": [
                  {"class": "kvListBtnMenu", "member": "MENU_MORE_LKM", "children": [
                      {"class": "MenuItemImage", "selector": "MORE_LKM",
                       "normal": "LIST_MORE_BG.png", "selected": "LIST_MORE_BG_ON.png",
                       "position": [300, 50]}]},
                  {"class": "Label", "member": "TXT_MORE_LKM", "text": "", "font": "Bold",
                   "fontSize": 26, "position": [300, 50]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": "LIST_MAIL_MORE",
                "members": {"MENU_MORE_LKM": "kvListBtnMenu", "TXT_MORE_LKM": "Label"},
                "selectors": ["MORE_LKM"], "sequences": [], "sizes": {}}
    return layout, contract


def helper_row():
    root = "friendSelectBtn"
    icon, icon_members = card_icon("HICON", "LHE")
    children = row_base() + icon + [
        label("TXT_HELPER_NAME_LHE", 130, 90, 24, [0, 0.5]),
        label("TXT_HELPER_RANK_LHE", 130, 60, 20, [0, 0.5]),
        label("TXT_HELPER_TIME_LHE", 130, 30, 18, [0, 0.5]),
        label("TXT_HELPER_RSHIP_LHE", 480, 90, 20),
        {"class": "Node", "member": "GROUP_HELPERPOINT", "position": [480, 50], "children": [
            {"class": "Sprite", "image": "CM_FPOINT_ICON.png", "position": [-40, 0]},
            label("TXT_HELPER_FPOINT_LHE", 20, 0, 20)]},
        label("TXT_HICON_INFO_LHE", 60, 15, 18),
    ]
    layout = {"layout": 1, "root": {"class": root, "size": ROW, "children": children},
              "sequences": [], "autoplay": None}
    members = dict(CELL_MEMBERS)
    members.update(icon_members)
    members.update({"TXT_HELPER_NAME_LHE": "Label",
                    "TXT_HELPER_RANK_LHE": "Label", "TXT_HELPER_TIME_LHE": "Label",
                    "TXT_HELPER_RSHIP_LHE": "Label", "TXT_HELPER_FPOINT_LHE": "Label",
                    "GROUP_HELPERPOINT": "Node", "TXT_HICON_INFO_LHE": "Label"})
    contract = {"root": root, "members": members, "selectors": ["HICON_SELECT_LHE"],
                "sequences": [], "sizes": {}}
    return layout, contract


def request_popup():
    layout, contract = popups.popup("POPUP_FRIEND_REQUEST_LAYER", "yesno", [])
    layout["root"]["children"].append({"class": "Node", "member": "TXT_INPUT_NICKNAME_SNIC",
                                       "size": [360, 40], "position": [140, 480]})
    contract["members"]["TXT_INPUT_NICKNAME_SNIC"] = "Node"
    contract["sizes"]["TXT_INPUT_NICKNAME_SNIC"] = [360, 40]
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        table["LIST_FRIEND_BG.png"] = ROW
        table["LIST_FRIEND_BG_ON.png"] = ROW
        table["LIST_DELETE_BTN.png"] = [90, 60]
        table["LIST_DELETE_BTN_ON.png"] = [90, 60]
        table["LIST_DELETE_BTN_OFF.png"] = [90, 60]
        table["CM_CARD_ICON.png"] = [96, 96]
        table["CM_ATTR_ICON.png"] = [32, 32]
        table["CM_BG_005_2.png"] = [40, 40]
        table["CM_FPOINT_ICON.png"] = [32, 32]


def main():
    layoutfiles.write(OUT, "SCENE_FRIEND.ccbi", *friend_screen())
    layoutfiles.write(OUT, "LIST_FRIEND_LIST.ccbi", *friend_row())
    layoutfiles.write(OUT, "LIST_FRIEND_MORE.ccbi", *page_row())
    layoutfiles.write(OUT, "POPUP_FRIEND_REQUEST.ccbi", *request_popup())
    layoutfiles.write(OUT, "LIST_HELPER.ccbi", *helper_row())
    layoutfiles.write(OUT, "LIST_HELPER_MORE.ccbi", *page_row())
    images()


if __name__ == "__main__":
    main()
