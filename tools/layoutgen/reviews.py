#!/usr/bin/env python3
"""Writes the layouts of the review lists (the story review list and its rows, the tutorial review
list and its rows), the three tutorial card screens and the tutorial title with their contracts
into Resources/data/, and their images into Resources/images.json. Run from the repository root
after editing the tables."""
import os

import layoutfiles
from buttons import image_button
from labels import caption, label
from listcells import CELL_MEMBERS, cell_base
from storyparts import SCREEN, contract, explanation_pages, fade

OUT = os.path.join("Resources", "data")
ROW = [567, 80]
LIST_AT = [36, 200]
TOUCH_LENGTH = 1.0

NEW_IMAGES = {
    "LIST_REVIEW_BG.png": ROW,
    "LIST_REVIEW_BG_ON.png": ROW,
    "REVIEW_THUMB_NONE.png": [72, 64],
    "SCEN_THUMB_01.png": [72, 64],
    "SCEN_THUMB_02.png": [72, 64],
    "TUTO_THUMB_01.png": [72, 64],
    "TUTO_THUMB_02.png": [72, 64],
    "TUTO_TITLE_BG.png": [640, 1136],
}

# tutorial card screen layout -> root loader name
CARD_SCREENS = {"SCENE_CARD_ORGA_TUTO.ccbi": "ORGA_TUTO_LAYER",
                "SCENE_CARD_CONS_TUTO.ccbi": "TUTO_CARD_CONS_LAYER",
                "SCENE_CARD_EVOL_TUTO.ccbi": "TUTO_CARD_EVOL_LAYER"}


def list_screen(root, labels, table_class, table_member, back_selector, back_caption=None):
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]},
                {"class": table_class, "member": table_member, "position": LIST_AT},
                {"class": "kvMenu", "children": [image_button(None, back_selector, 80, 1080)]}]
    children += [label(m, x, y) for m, x, y in labels]
    members = {m: "Label" for m, _, _ in labels}
    members[table_member] = table_class
    if back_caption:
        children.append(caption(back_caption, "", 80, 1080))
        members[back_caption] = "StrokeLabel"
    # The back button has no member of its own.
    children[2]["children"][0].pop("member")
    layout = {"layout": 1, "root": {"class": root, "size": SCREEN, "children": children},
              "sequences": [], "autoplay": None}
    return layout, contract(root, members, [back_selector], [])


def list_row(root, name_member, number_member, thumbnail_member):
    children = cell_base(ROW, "LIST_REVIEW_BG") + [
        {"class": "Sprite", "member": thumbnail_member, "image": "REVIEW_THUMB_NONE.png", "position": [50, 40]},
        {"class": "BitmapLabel", "member": number_member, "text": "", "position": [130, 40]},
        label(name_member, 180, 40, 24, [0, 0.5])]
    layout = {"layout": 1, "root": {"class": root, "size": ROW, "children": children},
              "sequences": [], "autoplay": None}
    members = dict(CELL_MEMBERS)
    members.update({thumbnail_member: "Sprite", number_member: "BitmapLabel", name_member: "Label"})
    return layout, contract(root, members, [], [])


def scenario_review():
    return list_screen("SCENE_SCENARIO_REVIEW_LAYER",
                       [("LAB_TITLE_SSNR", 320, 1080), ("LAB_SCENTIP_SSNR", 320, 960),
                        ("LAB_SCENLIST_SSNR", 320, 880)],
                       "SCENARIO_LAYER", "TABLIST_SCENARIO_SSNR", "BACK_SSNR")


def tutorial_review():
    return list_screen("SCENE_TUTORIAL_REVIEW_LAYER",
                       [("LAB_TITLE_STRE", 320, 1080), ("TXT_TUTOTIP_STRE", 320, 960),
                        ("LAB_TUTOLIST_STRE", 320, 880)],
                       "TUTORIAL_LAYER", "TABLIST_TUTORIAL_SSP", "BACK_STRE", "LAB_BACK_STRE")


def tutorial_title():
    root = "kvTutoTitleLayer"
    start = image_button(None, "TUTO_START", 320, 200)
    start.pop("member")
    children = [{"class": "Sprite", "image": "TUTO_TITLE_BG.png", "position": [320, 568]},
                {"class": "kvMenu", "children": [start]},
                caption(None, "TOUCH TO START", 320, 200)]
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "timelines": {"TITLE_TOUCH": fade(TOUCH_LENGTH)},
                       "children": children},
              "sequences": [{"name": "TITLE_TOUCH", "length": TOUCH_LENGTH}], "autoplay": None}
    return layout, contract(root, {}, ["TUTO_START"], ["TITLE_TOUCH"])


def main():
    os.makedirs(OUT, exist_ok=True)
    layoutfiles.write(OUT, "SCENE_SCENARIO_REVIEW.ccbi", *scenario_review())
    layoutfiles.write(OUT, "LIST_SCENARIO_REVIEW.ccbi",
                      *list_row("LIST_SCENARIO_REVIEW_LAYER", "TXT_SCEN_NAME_LSR", "TXT_STEP_NUMBER_LSR",
                                "GRA_SCEN_THUMBNAIL_LSR"))
    layoutfiles.write(OUT, "SCENE_TUTORIAL_REVIEW.ccbi", *tutorial_review())
    layoutfiles.write(OUT, "LIST_TUTORIAL_REVIEW.ccbi",
                      *list_row("LIST_TUTORIAL_REVIEW_LAYER", "TXT_TUTO_NAME_LTR", "TXT_STEP_NUMBER_LTR",
                                "GRA_TUTO_THUMBNAIL_LTR"))
    for name, root in CARD_SCREENS.items():
        layoutfiles.write(OUT, name, *explanation_pages(root))
    layoutfiles.write(OUT, "TUTO_TITLE.ccbi", *tutorial_title())
    layoutfiles.add_images(NEW_IMAGES)


if __name__ == "__main__":
    main()
