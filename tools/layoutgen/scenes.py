#!/usr/bin/env python3
"""Writes the stand-in layouts (JSON under the ".ccbi" names) and their contracts for the scenes of
the catalogue whose screens land later, and the update screens' layouts, into Resources/data/.
Run from the repository root after editing the tables."""
import json
import os

import layoutfiles
from labels import centred_label

OUT = os.path.join("Resources", "data")
LENGTH = 0.2

# file -> (root class, timelines)
PLAIN = {
}

UPDATE_SEQUENCES = ["OPEN", "ANI_LOADING", "ANI_LOADING_SN", "CLOSE", "CLOSE_SN"]


def plain(root, timelines):
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "children": [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]},
              "sequences": [{"name": n, "length": LENGTH} for n in timelines], "autoplay": None}
    contract = {"root": root, "members": {}, "selectors": [],
                "sequences": [{"name": n, "flowCritical": False} for n in timelines], "sizes": {}}
    return layout, contract


def update(root, story):
    children = [{"class": "Sprite", "member": "GRA_BG_SCHA",
                 "image": "STORY_R_TITLE_1.png" if story else "CM_BG.png", "position": [320, 568]}]
    members = {"GRA_BG_SCHA": "Sprite"}
    texts = ["TXT_CHAPTER_NUM_SCHA", "TXT_CHAPTER_NAME_SCHA"] if story else ["LAB_UPDATE_SDU"]
    texts += ["TXT_RECENT_FILENUM_SDU", "TXT_MAX_FILENUM_SDU", "TXT_UPDATE_FILENAME_SDU"]
    for i, member in enumerate(texts):
        children.append(centred_label(member, 800 - 60 * i))
        members[member] = "Label"
    children.append({"class": "kvGaugeSprite", "member": "SLD_UPDATE_FILE_SDU", "image": "CM_GAUGE.png",
                     "position": [320, 400]})
    members["SLD_UPDATE_FILE_SDU"] = "Sprite"
    layout = {"layout": 1,
              "root": {"class": root, "size": [640, 1136],
                       "timelines": {"OPEN": {"opacity": [[0, 0], [LENGTH, 255]]},
                                     "CLOSE": {"opacity": [[0, 255], [LENGTH, 0]]},
                                     "CLOSE_SN": {"opacity": [[0, 255], [LENGTH, 0]]}},
                       "children": children},
              "sequences": [{"name": n, "length": LENGTH} for n in UPDATE_SEQUENCES],
              "autoplay": "OPEN"}
    contract = {"root": root, "members": members, "selectors": [],
                "sequences": [{"name": n, "flowCritical": n != "ANI_LOADING" and n != "ANI_LOADING_SN"}
                              for n in UPDATE_SEQUENCES],
                "sizes": {}, "autoplay": "OPEN"}
    return layout, contract


def write(name, pair):
    layoutfiles.write(OUT, name, *pair)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (root, timelines) in PLAIN.items():
        write(name, plain(root, timelines))
    write("SCENE_DATA_UPDATE.ccbi", update("SCENE_DATA_UPDATE_LAYER", False))
    write("SCENE_CHAPTER.ccbi", update("SCENE_CHAPTER", True))


if __name__ == "__main__":
    main()
