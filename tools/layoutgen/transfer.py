#!/usr/bin/env python3
"""Writes the account transfer and age popups, the option and extras screens, the credits and the
character select screen (JSON under the ".ccbi" names) with their contracts into Resources/data/.
Run from the repository root after editing the tables."""
import os

import layoutfiles
from buttons import menu_button
from labels import caption

OUT = os.path.join("Resources", "data")
OPEN_LENGTH = 0.2
HERO_LENGTH = 0.5


def label(member, text, x, y, size=24, width=480):
    node = {"class": "Label", "text": text, "font": "Bold", "fontSize": size, "dimensions": [width, 0],
            "position": [x, y]}
    if member:
        node["member"] = member
    return node


def placeholder(member, x, y, size):
    return {"class": "Node", "member": member, "size": size, "position": [x, y]}


def popup(root, buttons, extra_children, members, sizes=None):
    """A popup of its own buttons (member, selector, caption) over the common background."""
    items = []
    captions = []
    for i, (member, selector, text) in enumerate(buttons):
        x = 320 if len(buttons) == 1 else 200 + 240 * i
        items.append(menu_button(member, selector, x, 300))
        captions.append(caption(None, text, x, 300))
    children = [{"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]}] + \
        extra_children + [{"class": "kvMenu", "children": items}] + captions
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}},
                       "children": children},
              "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}
    contract_members = dict(members)
    for member, _, _ in buttons:
        if member:
            contract_members[member] = "MenuItemImage"
    contract = {"root": root, "members": contract_members, "selectors": [b[1] for b in buttons],
                "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": sizes or {}}
    return layout, contract


BOX = [400, 60]


def transfer_popups():
    yield "POPUP_TRANSFER_INFO.ccbi", popup(
        "POPUP_TRANSFER_INFO_LAYER",
        [("BTN_TRANSFER_POPUP", "TRANSFER_POPUP", "Transfer"), ("BTN_CANCEL_POPUP", "CANCEL_POPUP", "Cancel")],
        [label(None, "Issue a transfer id for another device.", 320, 700)], {})
    yield "POPUP_TRANSFER_SETUP.ccbi", popup(
        "POPUP_TRANSFER_SETUP_LAYER",
        [("BTN_TRANSFER_POPUP", "TRANSFER_POPUP", "OK"), ("BTN_CANCEL_POPUP", "CANCEL_POPUP", "Cancel")],
        [label("TXT_ID_POPUP", "", 320, 760, 28),
         label("LAB_NOTICE_POPUP", "Use 8 characters or more.", 320, 420, 20),
         placeholder("TXT_INPUT_PASSWORD_SNIC", 120, 560, BOX)],
        {"TXT_ID_POPUP": "Label", "LAB_NOTICE_POPUP": "Label", "TXT_INPUT_PASSWORD_SNIC": "Node"},
        {"TXT_INPUT_PASSWORD_SNIC": BOX})
    yield "POPUP_TRANSFER_ADVICE.ccbi", popup(
        "POPUP_TRANSFER_ADVICE_LAYER", [("BTN_OK_POPUP", "OK_POPUP", "OK")],
        [label(None, "Write this id down with its password.", 320, 700),
         label("TXT_ID_POPUP", "", 320, 560, 28)],
        {"TXT_ID_POPUP": "Label"})
    yield "POPUP_TRANSFER_INPUT.ccbi", popup(
        "POPUP_TRANSFER_INPUT_LAYER",
        [("BTN_TRANSFER_POPUP", "TRANSFER_POPUP", "Transfer"), ("BTN_CANCEL_POPUP", "CANCEL_POPUP", "Cancel")],
        [placeholder("TXT_INPUT_ID_SNIC", 120, 640, BOX),
         placeholder("TXT_INPUT_PASSWORD_SNIC", 120, 480, BOX)],
        {"TXT_INPUT_ID_SNIC": "Node", "TXT_INPUT_PASSWORD_SNIC": "Node"},
        {"TXT_INPUT_ID_SNIC": BOX, "TXT_INPUT_PASSWORD_SNIC": BOX})
    yield "POPUP_TRANSFER_OUTPUT.ccbi", popup(
        "POPUP_TRANSFER_OUTPUT_LAYER",
        [("BTN_TRANSFER_POPUP", "TRANSFER_POPUP", "Transfer"), ("BTN_CANCEL_POPUP", "CANCEL_POPUP", "Cancel")],
        [label("LAB_ID_POPUP", "", 320, 700, 28), label("LAB_VOZ_POPUP", "", 320, 560, 28)],
        {"LAB_ID_POPUP": "Label", "LAB_VOZ_POPUP": "Label"})


DATE_BOX = {"TXT_INPUT_YEAR_SNIC": [160, 60], "TXT_INPUT_MONTH_SNIC": [100, 60], "TXT_INPUT_DAY_SNIC": [100, 60]}


def age_popups():
    yield "POPUP_NONAGE_CHECK.ccbi", popup(
        "POPUP_NONAGE_CHECK_LAYER",
        [("BTN_NONAGE_POPUP", "NONAGE_POPUP", "Under 20"), ("BTN_FULLAGE_POPUP", "FULLAGE_POPUP", "20 or over")],
        [label(None, "Tell us your age group before buying Voz.", 320, 700)], {})
    boxes = [placeholder("TXT_INPUT_YEAR_SNIC", 90, 560, DATE_BOX["TXT_INPUT_YEAR_SNIC"]),
             placeholder("TXT_INPUT_MONTH_SNIC", 290, 560, DATE_BOX["TXT_INPUT_MONTH_SNIC"]),
             placeholder("TXT_INPUT_DAY_SNIC", 430, 560, DATE_BOX["TXT_INPUT_DAY_SNIC"])]
    yield "POPUP_NONAGE_INPUT.ccbi", popup(
        "POPUP_NONAGEINPUT_LAYER",
        [("BTN_OK_POPUP", "OK_POPUP", "OK"), ("BTN_CANCEL_POPUP", "CANCEL_POPUP", "Close")],
        [label(None, "Your birth date", 320, 700)] + boxes,
        {name: "Node" for name in DATE_BOX}, DATE_BOX)


def screen(root, children, members, selectors, sequences=(), timelines=None):
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "timelines": timelines or {},
                       "children": [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}] + children},
              "sequences": [{"name": n, "length": length} for n, length in sequences], "autoplay": None}
    contract = {"root": root, "members": members, "selectors": selectors,
                "sequences": [{"name": n, "flowCritical": True} for n, _ in sequences], "sizes": {}}
    return layout, contract


OPTION_LABELS = ["LAB_NICKNAME_SEO", "LAB_BGSOUND_SEO", "LAB_EFSOUND_SEO", "LAB_MESSAGE_SEO", "LAB_ALARM_SEO",
                 "LAB_PUSH_SEO", "LAB_TITLE_SEO", "LAB_GAMEINFO_SEO", "LAB_PRESENT_SEO", "LAB_REQUEST_MAIL_SEO"]
SWITCHES = ["BGSOUND", "EFSOUND", "ALARM", "PUSH"]
OPTION_BUTTONS = ["FAQ_SEO", "TERMS_SEO", "INQUIRY_SEO", "SEND_SEO", "TRANSFER_SEO"]


def option_scene():
    children, members = [], {}
    for i, name in enumerate(OPTION_LABELS):
        children.append(label(name, "", 160, 1040 - i * 40, 20, 260))
        members[name] = "Label"
    children += [label("TXT_APPID_SEO", "", 460, 1040, 22, 260), label("TXT_PRESENT_SEO", "", 460, 1000, 22, 260)]
    members.update({"TXT_APPID_SEO": "Label", "TXT_PRESENT_SEO": "Label"})
    items = [menu_button(None, "OPTION_BACK_SEO", 80, 1090)]
    selectors = ["OPTION_BACK_SEO"]
    for i, name in enumerate(SWITCHES):
        y = 600 - i * 70
        for j, state in enumerate(["ON", "OFF"]):
            member = "BTN_%s_%s_SEO" % (name, state)
            items.append(menu_button(member, "%s_%s_SEO" % (name, state), 380 + j * 160, y))
            members[member] = "MenuItemImage"
            selectors.append("%s_%s_SEO" % (name, state))
    for i, selector in enumerate(OPTION_BUTTONS):
        items.append(menu_button(None, selector, 160 + (i % 3) * 160, 280 - (i // 3) * 90))
        selectors.append(selector)
    items.append(menu_button("BTN_COUPON_SEO", "COUPON_SEO", 480, 190))
    members["BTN_COUPON_SEO"] = "MenuItemImage"
    selectors.append("COUPON_SEO")
    children.append({"class": "kvMenu", "children": items})
    children.append(caption("LAB_COUPON_SEO", "", 480, 190))
    members["LAB_COUPON_SEO"] = "StrokeLabel"
    return screen("SCENE_ETC_OPTION_LAYER", children, members, selectors)


ETC_BUTTONS = ["NOTICE_GEM", "FRIEND_GEM", "OPTION_GEM", "SCENARIO_GEM", "TUTORIAL_GEM", "LICENSE_GEM",
               "CREDIT_GEM", "SHOP_GEM", "HELP_GEM", "COLLECTION_GEM"]


def etc_scene():
    items = [menu_button(None, "BACK_GEM", 80, 1090)]
    for i, selector in enumerate(ETC_BUTTONS):
        items.append(menu_button(None, selector, 180 + (i % 2) * 280, 900 - (i // 2) * 130))
    children = [label("LAB_TITLE_SE", "", 320, 1090, 28, 300), {"class": "kvMenu", "children": items}]
    return screen("SCENE_ETC_BGLAYER", children, {"LAB_TITLE_SE": "Label"}, ["BACK_GEM"] + ETC_BUTTONS)


def credit_scene():
    children = [label("LAB_TITLE_SECR", "Credits", 320, 1090, 28, 300),
                {"class": "ScrollView", "member": "SCV_CREDIT_SECR", "viewSize": [560, 800],
                 "direction": "vertical", "position": [40, 200]},
                {"class": "kvMenu", "children": [menu_button(None, "CREDIT_BACK_SECR", 320, 110)]},
                {"class": "BitmapLabel", "member": "LAB_CREDIT_BACK_SECR", "text": "", "position": [320, 110]}]
    return screen("SCENE_ETC_CREDIT_LAYER", children,
                  {"LAB_TITLE_SECR": "Label", "SCV_CREDIT_SECR": "ScrollView",
                   "LAB_CREDIT_BACK_SECR": "BitmapLabel"}, ["CREDIT_BACK_SECR"])


CREDIT_ROLES = ["Direction", "Game design", "Programming", "Board rules", "Battle balance", "Card art",
                "Monster art", "Backgrounds", "Interface", "Music", "Sound effects", "Story", "Testing",
                "Localisation", "Server", "Support", "Production"]


def credit_text():
    lines = []
    for role in CREDIT_ROLES:
        lines += [role, "The Orvanthe team", ""]
    lines += ["Thank you for playing."]
    layout = {"layout": 1,
              "root": {"class": "COMMON_TEXT_LAYER", "size": [560, 800], "children": [
                  {"class": "Label", "member": "TEXT_VIEW", "text": "\n".join(lines), "font": "Normal",
                   "fontSize": 28, "dimensions": [540, 0], "anchor": [0, 0], "position": [10, 0]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": "COMMON_TEXT_LAYER", "members": {"TEXT_VIEW": "Label"}, "selectors": [],
                "sequences": [], "sizes": {}}
    return layout, contract


def char_select_scene(second_enabled=False):
    timelines = {}
    for hero, x in (("CHA1", 180), ("CHA2", 460)):
        timelines[hero + "_OPEN"] = {"opacity": [[0, 128], [HERO_LENGTH, 255]]}
        timelines[hero + "_CLOSE"] = {"opacity": [[0, 255], [HERO_LENGTH, 128]]}
    items = [menu_button(None, "CHA1_SELECT_GCM", 180, 700), menu_button(None, "CHA2_SELECT_GCM", 460, 700),
             menu_button(None, "CHA_CANCEL_GC1S", 180, 300), menu_button(None, "CHA_CANCEL_GC2S", 460, 300),
             menu_button(None, "CHA_SELECT_GC1S", 180, 400),
             menu_button("BTN_CHA_SELECT_GC2S", "CHA_SELECT_GC2S", 460, 400)]
    children = [{"class": "kvMenu", "children": items}, caption(None, "Dazo", 180, 780), caption(None, "Zivedu", 460, 780)]
    sequences = [("CHA1_OPEN", HERO_LENGTH), ("CHA2_OPEN", HERO_LENGTH), ("CHA1_CLOSE", HERO_LENGTH),
                 ("CHA2_CLOSE", HERO_LENGTH)]
    return screen("kvCharSelectLayer", children, {"BTN_CHA_SELECT_GC2S": "MenuItemImage"},
                  ["CHA1_SELECT_GCM", "CHA2_SELECT_GCM", "CHA_CANCEL_GC1S", "CHA_CANCEL_GC2S", "CHA_SELECT_GC1S",
                   "CHA_SELECT_GC2S"], sequences, timelines)


def main():
    for name, pair in list(transfer_popups()) + list(age_popups()):
        layoutfiles.write(OUT, name, *pair)
    layoutfiles.write(OUT, "SCENE_ETC_OPTION.ccbi", *option_scene())
    layoutfiles.write(OUT, "SCENE_ETC.ccbi", *etc_scene())
    layoutfiles.write(OUT, "SCENE_ETC_CREDIT.ccbi", *credit_scene())
    layoutfiles.write(OUT, "COMMON_TEXT_VIEW_CREDIT.ccbi", *credit_text())
    layoutfiles.write(OUT, "SCENE_CHA_SELECT.ccbi", *char_select_scene())


if __name__ == "__main__":
    main()
