#!/usr/bin/env python3
"""Writes the mailbox's layouts (the mail row, the mail detail popup with its text view, the invite
reward popup, the two postcard popups) and their contracts into
Resources/data/, and their images into Resources/images.json. Run from the repository root."""
import os

import layoutfiles
import popups
import social
import widgets
from listcells import CELL_MEMBERS

OUT = os.path.join("Resources", "data")
ROW = social.ROW
ROW_LENGTH = 0.2     # "ANI_MESSAGE", "ANI_FRIENDADD"
POSTCARD_STAGES = (0, 110, 120)  # the fixture stages 1101 to 1103 and 1201, and the first ten


def label(member, x, y, size=22, anchor=None, cls="Label"):
    node = {"class": cls, "member": member, "text": "", "position": [x, y]}
    if cls != "BitmapLabel":
        node.update({"font": "Bold", "fontSize": size})
    if anchor:
        node["anchor"] = anchor
    return node


def item(member, selector, image, x, y):
    node = {"class": "MenuItemImage", "selector": selector, "normal": image, "selected": image,
            "disabled": image, "position": [x, y]}
    if member:
        node["member"] = member
    return node


def mail_row():
    root = "LIST_FRIENDMAIL_LAYER"
    children = social.row_base() + [
        {"class": "Sprite", "member": "SPR_CICON_IMAGE_LML", "image": "CM_CARD_ICON.png",
         "position": [60, 60]},
        {"class": "Sprite", "member": "SPR_CICON_TYPE_LML", "image": "CM_ATTR_ICON.png",
         "position": [95, 95]},
        {"class": "Sprite", "member": "GRA_NEW_LML", "image": "LIST_NEW_MARK.png",
         "position": [20, 100]},
        label("TXT_FRIEND_RANK_LML", 130, 60, 20, [0, 0.5]),
        label("TXT_FRIEND_NAME_LML", 130, 90, 24, [0, 0.5]),
        label("TXT_FRIEND_TIME_LML", 130, 30, 18, [0, 0.5]),
        label("TXT_CICON_INFO_LML", 60, 15, 18, None, "StrokeLabel"),
        label("TXT_FRIEND_MESSAGE_LML", 260, 60, 18, [0, 0.5]),
        {"class": "kvListBtnMenu", "member": "MENU_CICON_SELECT_LML", "children": [
            {"class": "MenuItemImage", "selector": "CICON_SELECT_LML", "normal": "CM_CARD_ICON.png",
             "selected": "CM_CARD_ICON.png", "opacity": 0, "position": [60, 60]}]},
        {"class": "kvListBtnMenu", "member": "MENU_REJECT_LML", "children": [
            item("BTN_REJECT_LML", "REJECT_LML", "LIST_MAIL_BTN.png", 465, 35)]},
        {"class": "kvListBtnMenu", "member": "MENU_ACCEPT_LML", "children": [
            item("BTN_ACCEPT_LML", "ACCEPT_LML", "LIST_MAIL_BTN.png", 465, 85)]},
        {"class": "kvListBtnMenu", "member": "MENU_VIEW_LML", "children": [
            item("BTN_VIEW_LML", "VIEW_LML", "LIST_MAIL_BTN.png", 555, 60)]},
    ]
    timelines = {"ANI_MESSAGE": {"opacity": [[0, 255], [ROW_LENGTH, 255]]},
                 "ANI_FRIENDADD": {"opacity": [[0, 255], [ROW_LENGTH, 255]]}}
    layout = {"layout": 1,
              "root": {"class": root, "size": ROW, "timelines": timelines, "children": children},
              "sequences": [{"name": "ANI_MESSAGE", "length": ROW_LENGTH},
                            {"name": "ANI_FRIENDADD", "length": ROW_LENGTH}],
              "autoplay": None}
    members = dict(CELL_MEMBERS)
    members.update({"SPR_CICON_IMAGE_LML": "Sprite", "SPR_CICON_TYPE_LML": "Sprite",
                    "GRA_NEW_LML": "Sprite", "TXT_FRIEND_RANK_LML": "Label",
                    "TXT_FRIEND_NAME_LML": "Label", "TXT_FRIEND_TIME_LML": "Label",
                    "TXT_CICON_INFO_LML": "StrokeLabel", "TXT_FRIEND_MESSAGE_LML": "Label",
                    "MENU_CICON_SELECT_LML": "kvListBtnMenu", "MENU_REJECT_LML": "kvListBtnMenu",
                    "MENU_ACCEPT_LML": "kvListBtnMenu", "MENU_VIEW_LML": "kvListBtnMenu",
                    "BTN_ACCEPT_LML": "MenuItemImage", "BTN_REJECT_LML": "MenuItemImage",
                    "BTN_VIEW_LML": "MenuItemImage"})
    contract = {"root": root, "members": members,
                "selectors": ["VIEW_LML", "ACCEPT_LML", "REJECT_LML", "CICON_SELECT_LML"],
                "sequences": [{"name": "ANI_MESSAGE", "flowCritical": False},
                              {"name": "ANI_FRIENDADD", "flowCritical": False}],
                "sizes": {}}
    return layout, contract


def group(member, y, children, visible=False):
    return {"class": "Node", "member": member, "position": [320, y], "visible": visible,
            "children": children}


def mail_detail():
    root = "POPUP_MAIL_DETAIL_LAYER"
    layout, contract = popups.popup(root, "yesno", [])
    kids = layout["root"]["children"]
    # The base's yes/no menu stays as the popup's close buttons.
    gift_groups = [group(g, 470, [{"class": "Sprite", "image": "REWARD_TYPE_%d.png" % t,
                                   "position": [-200, 0]}])
                   for g, t in [("GROUP_VOZ", 1), ("GROUP_GOLD", 2), ("GROUP_FPOINT", 3),
                                ("GROUP_SLOT", 4), ("GROUP_STAMINA", 5)]]
    card = group("GROUP_CARD", 470, [
        {"class": "Sprite", "member": "SPR_CICON_IMAGE_PMD", "image": "CM_CARD_ICON.png",
         "position": [-200, 0]},
        {"class": "Sprite", "member": "SPR_CICON_TYPE_PMD", "image": "CM_ATTR_ICON.png",
         "position": [-165, 35]},
        label("TXT_CICON_LEVEL_PMD", -200, -40, cls="BitmapLabel"),
        {"class": "kvMenu", "children": [
            item("BTN_CICON_SELECT_PMD", "CICON_SELECT_PMD", "CM_CARD_ICON.png", -200, 0)]}])
    summon = group("GROUP_SUMMON", 470, [
        {"class": "kvMenu", "children": [
            item("BTN_RUNE_SELECT_PMD", "RUNE_SELECT_PMD", "CM_CARD_ICON.png", -200, 0)]}])
    buttons = [
        group("GROUP_BTN_REWARD", 340, [{"class": "kvMenu", "children": [
            item(None, "SUB_POPUP", "CM_BTN_L.png", 0, 0)]}]),
        group("GROUP_BTN_CARD", 340, [{"class": "kvMenu", "children": [
            item("BTN_CARD_PMD", "CARD_PMD", "CM_BTN_L.png", 0, 0)]}]),
        group("GROUP_BTN_REVIEW", 280, [{"class": "kvMenu", "children": [
            item("BTN_REVIEW_PMD", "REVIEW_PMD", "CM_BTN_L.png", 0, 0)]}]),
    ]
    kids += [{"class": "ScrollView", "member": "SCV_DETAILMAIL_POPUP", "viewSize": [560, 300],
              "direction": "vertical", "position": [40, 560]},
             label("TXT_GIFT_POPUP", 320, 400)] + gift_groups + [card, summon] + buttons
    contract["members"].update({
        "TXT_GIFT_POPUP": "Label", "SCV_DETAILMAIL_POPUP": "ScrollView",
        "GROUP_VOZ": "Node", "GROUP_GOLD": "Node", "GROUP_FPOINT": "Node", "GROUP_CARD": "Node",
        "GROUP_SUMMON": "Node", "GROUP_SLOT": "Node", "GROUP_STAMINA": "Node",
        "GROUP_BTN_REWARD": "Node", "GROUP_BTN_CARD": "Node", "GROUP_BTN_REVIEW": "Node",
        "SPR_CICON_IMAGE_PMD": "Sprite", "TXT_CICON_LEVEL_PMD": "BitmapLabel",
        "SPR_CICON_TYPE_PMD": "Sprite", "BTN_CICON_SELECT_PMD": "MenuItemImage",
        "BTN_RUNE_SELECT_PMD": "MenuItemImage", "BTN_CARD_PMD": "MenuItemImage",
        "BTN_REVIEW_PMD": "MenuItemImage"})
    contract["selectors"] += ["SUB_POPUP", "CICON_SELECT_PMD", "RUNE_SELECT_PMD", "CARD_PMD",
                              "REVIEW_PMD"]
    return layout, contract


def mail_text_view():
    return widgets.text_view()


def invite_reward():
    root = "POPUP_INVITE_REWARD_LAYER"
    layout, contract = popups.popup(root, "ok", [])
    kids = layout["root"]["children"]
    members = contract["members"]
    singles = [("LAB_TITLE1_PKI", 320, 1000, "Label"), ("LAB_MESSAGE1_PIR", 320, 960, "Label"),
               ("LAB_TITLE2_PKI", 320, 560, "Label"), ("LAB_MESSAGE2_PKI", 320, 520, "Label"),
               ("LAB_CLOSE_BTN", 320, 380, "BitmapLabel")]
    for m, x, y, cls in singles:
        kids.append(label(m, x, y, cls=cls))
        members[m] = cls
    for k in range(1, 9):
        y = 940 - 40 * k
        kids.append(group("GROUP_NORMAL%d" % k, y, [
            {"class": "Sprite", "member": "IMG_REWARD%d_ICON_PIR" % k, "image": "REWARD_TYPE_1.png",
             "position": [-240, 0]},
            label("LAB_FRIENDNUM%d_PIR" % k, -120, 0, 18),
            label("LAB_FLUANUM%d_PIR" % k, 120, 0, cls="BitmapLabel"),
            label("LAB_RUNE%d_PIR" % k, 120, 0, cls="BitmapLabel")], visible=True))
        sy = 500 - 14 * k
        kids.append(label("LAB_RANKNUM%d_PIR" % k, 200, sy, 16))
        kids.append(label("LAB_SLUANUM%d_PIR" % k, 440, sy, cls="BitmapLabel"))
        members.update({"GROUP_NORMAL%d" % k: "Node", "IMG_REWARD%d_ICON_PIR" % k: "Sprite",
                        "LAB_FRIENDNUM%d_PIR" % k: "Label", "LAB_FLUANUM%d_PIR" % k: "BitmapLabel",
                        "LAB_RUNE%d_PIR" % k: "BitmapLabel", "LAB_RANKNUM%d_PIR" % k: "Label",
                        "LAB_SLUANUM%d_PIR" % k: "BitmapLabel"})
    return layout, contract


def posting(root, picture):
    layout, contract = popups.popup(root, "yesno", [])
    kids = layout["root"]["children"]
    kids.append({"class": "Sprite", "member": picture, "image": "post000.png",
                 "position": [320, 640]})
    kids.append({"class": "kvMenu", "children": [
        item(None, "POSTING_POPUP", "CM_BTN_L.png", 200, 320),
        item(None, "CLOSE_POPUP", "CM_BTN_L.png", 440, 320)]})
    contract["members"][picture] = "Sprite"
    contract["selectors"] += ["POSTING_POPUP", "CLOSE_POPUP"]
    return layout, contract


def images():
    with layoutfiles.image_table() as table:
        table["SYSTEM_MAIL_ICON.png"] = [96, 96]
        table["LIST_NEW_MARK.png"] = [40, 24]
        table["LIST_MAIL_BTN.png"] = [90, 44]
        table["COMMON_RUNE.png"] = [96, 96]
        for t in range(1, 7):
            table["REWARD_TYPE_%d.png" % t] = [48, 48]
        for n in (1, 2, 3, 5):  # the fixture cards' icons
            table["icon_%04d.png" % n] = [96, 96]
        for n in POSTCARD_STAGES:
            table["post%03d.png" % n] = [480, 320]


def main():
    layoutfiles.write(OUT, "LIST_FRIEND_MAIL.ccbi", *mail_row())
    layoutfiles.write(OUT, "POPUP_MAIL_DETAIL.ccbi", *mail_detail())
    layoutfiles.write(OUT, "COMMON_TEXT_VIEW_MAIL.ccbi", *mail_text_view())
    layoutfiles.write(OUT, "POPUP_INVITE_REWARD.ccbi", *invite_reward())
    layoutfiles.write(OUT, "POPUP_POSTING.ccbi", *posting("POPUP_POSTING_LAYER", "IMG_POSTING_CARD_PPG"))
    layoutfiles.write(OUT, "POPUP_POSTING_FIRST.ccbi",
                      *posting("POPUP_POSTING_FIRST_LAYER", "IMG_POSTING_CARD_PPF"))
    images()


if __name__ == "__main__":
    main()
