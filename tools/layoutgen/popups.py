#!/usr/bin/env python3
"""Writes the schematic popup and stand-in scene layouts (JSON under the ".ccbi" names) and
their contracts into Resources/layouts/. The sort popup is written by widgets.py, the nickname popup by newdevice.py; the start-up and web-view popups and the logo scene by front.py. Run from the repository root after editing the tables."""
import json
import os

import layoutfiles
from buttons import image_button
from labels import centred_label as label

OUT = os.path.join("Resources", "data")

# file -> (root class, kind, extra sequences); kind: "ok", "yesno" or "nickname"
POPUPS = {
    "POPUP_CONTENTS_OK.ccbi": ("kvCommonPopupLayer", "ok", []),
    "POPUP_CONTENTS_YESNO.ccbi": ("kvCommonPopupLayer", "yesno", []),
    "POPUP_NONAGE_GUIDE.ccbi": ("kvCommonPopupLayer", "ok", []),
    "POPUP_ERROR_YESNO.ccbi": ("kvCommonPopupLayer", "yesno", []),
}

OPEN_LENGTH = 0.2


def button(member, selector, x):
    return image_button(member, selector, x, 420)


def caption(member, text, x):
    return {"class": "StrokeLabel", "member": member, "text": text, "font": "Bold", "fontSize": 26,
            "strokeColor": [60, 30, 10], "strokeSize": 2, "position": [x, 420]}


def popup(root, kind, extra):
    yes_x = 320 if kind == "ok" else 200
    items = [button("BTN_YES_POPUP", "OK_POPUP" if kind == "ok" else "YES_POPUP", yes_x)]
    children = [
        {"class": "Sprite", "image": "CM_POPUP_BG.png", "position": [320, 568]},
        label("TXT_TITLE_POPUP", 720, 28),
        label("TXT_CONTENTS_POPUP", 580, 24),
    ]
    members = {"TXT_TITLE_POPUP": "Label", "TXT_CONTENTS_POPUP": "Label",
               "BTN_YES_POPUP": "MenuItemImage", "LAB_YES_POPUP": "StrokeLabel"}
    selectors = [items[0]["selector"]]
    if kind != "ok":
        items.append(button("BTN_NO_POPUP", "NO_POPUP", 440))
        members.update({"BTN_NO_POPUP": "MenuItemImage", "LAB_NO_POPUP": "StrokeLabel"})
        selectors.append("NO_POPUP")
    children.append({"class": "kvMenu", "children": items})
    children.append(caption("LAB_YES_POPUP", "OK" if kind == "ok" else "YES", yes_x))
    if kind != "ok":
        children.append(caption("LAB_NO_POPUP", "NO", 440))
    sizes = {}
    if kind == "nickname":
        children.append({"class": "Node", "member": "TXT_INPUT_NICKNAME_SNIC", "size": [400, 60],
                         "position": [120, 480]})
        members["TXT_INPUT_NICKNAME_SNIC"] = "Node"
        sizes["TXT_INPUT_NICKNAME_SNIC"] = [400, 60]
    sequences = [{"name": "OPEN", "length": OPEN_LENGTH}] + \
        [{"name": n, "length": OPEN_LENGTH} for n in extra]
    layout = {
        "layout": 1,
        "root": {"class": root, "size": [640, 1136],
                 "timelines": {"OPEN": {"opacity": [[0, 0], [OPEN_LENGTH, 255]]}},
                 "children": children},
        "sequences": sequences,
        "autoplay": None,
    }
    contract = {"root": root, "members": members, "selectors": selectors,
                "sequences": [{"name": s["name"], "flowCritical": s["name"] == "OPEN"}
                              for s in sequences],
                "sizes": sizes}
    return layout, contract


# Stand-in scene layouts for the scenes the framework runs before their screens land.
SCENES = {
}


def scene(root):
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "children": [{"class": "Sprite", "image": "CM_BG.png",
                                     "position": [320, 568]}]},
              "sequences": [], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [], "sequences": [], "sizes": {}}
    return layout, contract


def write(name, pair):
    layoutfiles.write(OUT, name, *pair)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (root, kind, extra) in POPUPS.items():
        write(name, popup(root, kind, extra))
    for name, root in SCENES.items():
        write(name, scene(root))


if __name__ == "__main__":
    main()
