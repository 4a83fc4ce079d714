#!/usr/bin/env python3
"""Writes the story player's screen and the stories of the fixture stages with their contracts into
Resources/data/. Run from the repository root after editing the tables."""
import os

import layoutfiles
from newdevice import caption, contract, image_button, story

OUT = os.path.join("Resources", "data")

# story layout -> number of steps (the stories of the fixture stages; one of a single step)
STORIES = {"STORY_0011.ccbi": 6, "STORY_0012.ccbi": 1, "STORY_0013.ccbi": 2, "STORY_0014.ccbi": 2}


def scenario_screen():
    root = "SCENE_SCENARIO_LAYER"
    children = [
        {"class": "BitmapLabel", "member": "TXT_CHAPTER_SSN", "text": "", "position": [120, 1080]},
        caption("TXT_CHAPTER_NAME_SSN", "", 380, 1080),
        {"class": "kvMenu", "children": [
            image_button("BTN_PREV_SSN", "PREV_SSN", 140, 80),
            image_button("BTN_NEXT_SSN", "NEXT_SSN", 500, 80),
            image_button("BTN_SKIP_SSN", "SKIP_SSN", 560, 1080),
        ]},
        caption("LAB_PREV_SSN", "", 140, 80),
        caption("LAB_NEXT_SSN", "", 500, 80),
        {"class": "Node", "member": "GROUP_NEXT_BTN", "position": [500, 140],
         "children": [{"class": "Sprite", "image": "CM_ARROW_R.png", "position": [0, 0]}]},
        {"class": "Node", "member": "GROUP_END_BTN", "position": [320, 160],
         "children": [caption("LAB_OK_SSN", "OK", 0, 0)]},
        {"class": "Node", "member": "GROUP_END2_BTN", "position": [80, 1080],
         "children": [{"class": "kvMenu", "children": [image_button("BTN_END2_SSN", "END2_SSN", 0, 0)]}]},
    ]
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136], "children": children},
              "sequences": [], "autoplay": None}
    members = {"TXT_CHAPTER_SSN": "BitmapLabel", "TXT_CHAPTER_NAME_SSN": "StrokeLabel",
               "LAB_PREV_SSN": "StrokeLabel", "LAB_NEXT_SSN": "StrokeLabel", "LAB_OK_SSN": "StrokeLabel",
               "BTN_PREV_SSN": "MenuItemImage", "BTN_NEXT_SSN": "MenuItemImage",
               "BTN_SKIP_SSN": "MenuItemImage", "GROUP_NEXT_BTN": "Node", "GROUP_END_BTN": "Node",
               "GROUP_END2_BTN": "Node"}
    return layout, contract(root, members, ["PREV_SSN", "NEXT_SSN", "SKIP_SSN", "END2_SSN"], [])


def main():
    os.makedirs(OUT, exist_ok=True)
    layoutfiles.write(OUT, "SCENE_SCENARIO.ccbi", *scenario_screen())
    for name, steps in STORIES.items():
        layoutfiles.write(OUT, name, *story(steps))


if __name__ == "__main__":
    main()
