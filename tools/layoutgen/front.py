#!/usr/bin/env python3
"""Writes the start-up layouts (the logo scene, the company logo, the maintenance and client-update
popups) and the three web-view popups with their contracts into Resources/data/, and adds their
images to Resources/images.json. Run from the repository root after editing the tables."""
import os

import layoutfiles
from buttons import menu_button
from labels import centred_label as label

OUT = os.path.join("Resources", "data")
OPEN_LENGTH = 0.2
LOGO_LENGTH = 2.0

NEW_IMAGES = {
    "LOGO_TITLE.png": [480, 240],
    "LOGO_COMPANY.png": [400, 160],
    "CM_WEB_FRAME.png": [560, 760],
    "CM_ARROW_L.png": [64, 64],
    "CM_ARROW_L_OFF.png": [64, 64],
    "CM_ARROW_L_ON.png": [64, 64],
    "CM_ARROW_R.png": [64, 64],
    "CM_ARROW_R_OFF.png": [64, 64],
    "CM_ARROW_R_ON.png": [64, 64],
}

# The frame the web view covers: inside the design box, below the title and above the buttons.
BANNER_POSITION = [40, 260]
BANNER_SIZE = [560, 760]


def button(member, selector, x, y=180, image="CM_BTN_L"):
    return menu_button(member, selector, x, y, image)


def open_timeline():
    return {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}}


def popup_layout(root, children):
    return {"layout": 1,
            "root": {"class": root, "size": [640, 1136], "timelines": open_timeline(),
                     "children": [{"class": "Sprite", "image": "CM_POPUP_BG.png",
                                   "position": [320, 568]}] + children},
            "sequences": [{"name": "OPEN", "length": OPEN_LENGTH}], "autoplay": None}


def open_contract(root, members, selectors, sizes=None):
    return {"root": root, "members": members, "selectors": selectors,
            "sequences": [{"name": "OPEN", "flowCritical": True}], "sizes": sizes or {}}


def logo_scene():
    root = "SCENE_LOGO_LAYER"
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"LOGO": {"opacity": [[0, 0], [0.5, 255], [1.5, 255],
                                                          [LOGO_LENGTH, 0]]}},
                       "children": [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                                    {"class": "Sprite", "image": "LOGO_TITLE.png",
                                     "position": [320, 600]}]},
              "sequences": [{"name": "LOGO", "length": LOGO_LENGTH}], "autoplay": "LOGO"}
    contract = {"root": root, "members": {}, "selectors": [],
                "sequences": [{"name": "LOGO", "flowCritical": True}], "sizes": {}, "autoplay": "LOGO"}
    return layout, contract


def company_logo():
    root = "kvLogoLayer"
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "children": [{"class": "Sprite", "image": "LOGO_COMPANY.png",
                                     "position": [320, 568]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def maintenance():
    root = "POPUP_MAINTENANCE_OK_LAYER"
    children = [label("TXT_TITLE_POPUP", 720, 28), label("TXT_CONTENTS_POPUP", 580, 24),
                {"class": "kvMenu", "children": [button(None, "TWITTER_POPUP", 320, 420)]}]
    return (popup_layout(root, children),
            open_contract(root, {"TXT_TITLE_POPUP": "Label", "TXT_CONTENTS_POPUP": "Label"},
                          ["TWITTER_POPUP"]))


def client_update():
    root = "POPUP_CLIENT_UPDATE_LAYER"
    children = [label("TXT_TITLE_POPUP", 720, 28), label("TXT_CONTENTS_POPUP", 580, 24),
                {"class": "kvMenu", "children": [button(None, "OK_POPUP", 320, 420)]}]
    return (popup_layout(root, children),
            open_contract(root, {"TXT_TITLE_POPUP": "Label", "TXT_CONTENTS_POPUP": "Label"},
                          ["OK_POPUP"]))


# file -> (root, paging arrows, skip button)
WEB_POPUPS = {
    "POPUP_EVENT_BANNER.ccbi": ("POPUP_EVENT_BANNER_LAYER", True, True),
    "POPUP_WEB_VIEW.ccbi": ("POPUP_WEB_VIEW_LAYER", False, False),
    "POPUP_VOZ_ITEMS.ccbi": ("POPUP_VOZ_ITEMS_LAYER", True, False),
}


def web_popup(root, arrows, skip):
    items = [button(None, "CLOSE_PEB", 440 if skip else 320)]
    members = {"GROUP_BANNER": "Node"}
    selectors = ["CLOSE_PEB"]
    if arrows:
        items.append(button("BTN_PREV_PEB", "PREV_PEB", 60, 640, "CM_ARROW_L"))
        items.append(button("BTN_NEXT_PEB", "NEXT_PEB", 580, 640, "CM_ARROW_R"))
        members.update({"BTN_PREV_PEB": "MenuItemImage", "BTN_NEXT_PEB": "MenuItemImage"})
        selectors += ["PREV_PEB", "NEXT_PEB"]
    if skip:
        items.append(button("BTN_SKIP_PEB", "SKIP_PEB", 200))
        members["BTN_SKIP_PEB"] = "MenuItemImage"
        selectors.append("SKIP_PEB")
    children = [{"class": "Sprite", "image": "CM_WEB_FRAME.png",
                 "position": [BANNER_POSITION[0] + BANNER_SIZE[0] / 2,
                              BANNER_POSITION[1] + BANNER_SIZE[1] / 2]},
                {"class": "Node", "member": "GROUP_BANNER", "size": BANNER_SIZE,
                 "position": BANNER_POSITION},
                {"class": "kvMenu", "children": items}]
    return (popup_layout(root, children),
            open_contract(root, members, selectors, {"GROUP_BANNER": BANNER_SIZE}))


def write(name, pair):
    layoutfiles.write(OUT, name, *pair)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("SCENE_LOGO.ccbi", logo_scene())
    write("Q7_Logo.ccbi", company_logo())
    write("POPUP_MAINTENANCE_OK.ccbi", maintenance())
    write("POPUP_CLIENT_UPDATE.ccbi", client_update())
    for name, (root, arrows, skip) in WEB_POPUPS.items():
        write(name, web_popup(root, arrows, skip))
    layoutfiles.add_images(NEW_IMAGES)


if __name__ == "__main__":
    main()
