"""The text nodes the generators share: a plain label, the popups' wide centred label and the stroked
caption."""


def label(member, x, y, size=24, anchor=None):
    node = {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "position": [x, y]}
    if anchor:
        node["anchor"] = anchor
    return node


def centred_label(member, y, size=24):
    """A label as wide as a popup's text box, centred on the screen."""
    return {"class": "Label", "member": member, "text": "", "font": "Bold", "fontSize": size,
            "dimensions": [480, 0], "position": [320, y]}


def caption(member, text, x, y):
    """A stroked caption; bound to `member` when one is given."""
    node = {"class": "StrokeLabel", "text": text, "font": "Bold", "fontSize": 26,
            "strokeColor": [60, 30, 10], "strokeSize": 2, "position": [x, y]}
    if member:
        node["member"] = member
    return node
