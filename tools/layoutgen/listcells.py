"""The list cell's own nodes, which every list row layout starts with: a touch area, the row button's
normal and pressed pictures, and its menu."""

CELL_MEMBERS = {"btnTouchArea": "Node", "normalSprite": "Sprite", "selectSprite": "Sprite",
                "btnMenu": "kvListBtnMenu"}


def cell_base(size, image):
    """The cell's nodes for a row of `size` whose button pictures are `image` + ".png" and "_ON.png"."""
    return [{"class": "Node", "member": "btnTouchArea", "size": size},
            {"class": "Sprite", "member": "normalSprite", "image": image + ".png",
             "position": [size[0] / 2, size[1] / 2]},
            {"class": "Sprite", "member": "selectSprite", "image": image + "_ON.png",
             "position": [size[0] / 2, size[1] / 2]},
            {"class": "kvListBtnMenu", "member": "btnMenu"}]
