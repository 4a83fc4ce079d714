"""Pieces the story and tutorial generators share (newdevice.py, story.py, reviews.py): their fade
timeline, their contract form, the story player screen, the story files and the tutorial
explanation pages."""
from buttons import image_button
from labels import caption

SCREEN = [640, 1136]
STEP_LENGTH = 1.0
PAGE_LENGTH = 1.0
PAGES = 3


def fade(length):
    return {"opacity": [[0, 0], [length, 255]]}


def contract(root, members, selectors, sequences, sizes=None, autoplay=None):
    out = {"root": root, "members": members, "selectors": selectors,
           "sequences": [{"name": n, "flowCritical": True} for n in sequences], "sizes": sizes or {}}
    if autoplay:
        out["autoplay"] = autoplay
    return out


def story_screen(root, end2_button=False):
    """The story player: chapter texts, previous / next / skip, the next arrow and the closing OK; the
    story review's player adds a second end button at the top."""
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
    ]
    members = {"TXT_CHAPTER_SSN": "BitmapLabel", "TXT_CHAPTER_NAME_SSN": "StrokeLabel",
               "LAB_PREV_SSN": "StrokeLabel", "LAB_NEXT_SSN": "StrokeLabel", "LAB_OK_SSN": "StrokeLabel",
               "BTN_PREV_SSN": "MenuItemImage", "BTN_NEXT_SSN": "MenuItemImage",
               "BTN_SKIP_SSN": "MenuItemImage", "GROUP_NEXT_BTN": "Node", "GROUP_END_BTN": "Node"}
    selectors = ["PREV_SSN", "NEXT_SSN", "SKIP_SSN"]
    if end2_button:
        children.append({"class": "Node", "member": "GROUP_END2_BTN", "position": [80, 1080],
                         "children": [{"class": "kvMenu",
                                       "children": [image_button("BTN_END2_SSN", "END2_SSN", 0, 0)]}]})
        members["GROUP_END2_BTN"] = "Node"
        selectors.append("END2_SSN")
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "children": children},
              "sequences": [], "autoplay": None}
    return layout, contract(root, members, selectors, [])


def story(steps):
    """A story file: one text panel per step, each fading in over its step."""
    children = [{"class": "Sprite", "image": "STORY_FIGURE.png", "position": [320, 700]}]
    for step in range(1, steps + 1):
        children.append({"class": "Sprite", "image": "STORY_TEXT_BG.png", "position": [320, 300],
                         "opacity": 0,
                         "timelines": {str(step): fade(STEP_LENGTH)}})
    layout = {"layout": 1,
              "root": {"class": "kvCCBLayer", "size": SCREEN, "children": children},
              "sequences": [{"name": str(s), "length": STEP_LENGTH} for s in range(1, steps + 1)],
              "autoplay": None}
    return layout, contract("kvCCBLayer", {}, [], [str(s) for s in range(1, steps + 1)])


def explanation_pages(root):
    """Explanation pages "1" to "3", each fading in; "1" plays when the screen opens."""
    children = [{"class": "Sprite", "image": "CM_BG.png", "position": [320, 568]}]
    for page in range(1, PAGES + 1):
        children.append({"class": "Sprite", "image": "STORY_TEXT_BG.png", "position": [320, 600],
                         "opacity": 0, "timelines": {str(page): fade(PAGE_LENGTH)}})
    children.append({"class": "kvMenu", "children": [
        image_button("BTN_NEXT_STB", "NEXT_STB", 500, 80),
        image_button("BTN_SKIP_STB", "SKIP_STB", 560, 1080)]})
    children.append(caption(None, "NEXT", 500, 80))
    children.append(caption(None, "SKIP", 560, 1080))
    names = [str(p) for p in range(1, PAGES + 1)]
    layout = {"layout": 1,
              "root": {"class": root, "size": SCREEN, "children": children},
              "sequences": [{"name": n, "length": PAGE_LENGTH} for n in names], "autoplay": "1"}
    members = {"BTN_NEXT_STB": "MenuItemImage", "BTN_SKIP_STB": "MenuItemImage"}
    return layout, contract(root, members, ["NEXT_STB", "SKIP_STB"], names, autoplay="1")
