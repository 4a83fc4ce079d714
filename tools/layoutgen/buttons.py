"""The menu button items the generators share: one image name in its three pictures (normal, "_ON"
when pressed, "_OFF" when disabled). The two forms differ only in where the bound member stands in
the node, which the written files keep."""


def menu_button(member, selector, x, y, image="CM_BTN_L", scale=None):
    """A button item; bound to `member` when one is given."""
    item = {"class": "kvMenuButtonItem", "selector": selector, "normal": image + ".png",
            "selected": image + "_ON.png", "disabled": image + "_OFF.png"}
    if scale is not None:
        item["scale"] = scale
    item["position"] = [x, y]
    if member:
        item["member"] = member
    return item


def image_button(member, selector, x, y, image="CM_BTN_L", scale=None):
    """A button item that always names its member first (None for a caller to drop)."""
    item = {"class": "kvMenuButtonItem", "member": member, "selector": selector, "normal": image + ".png",
            "selected": image + "_ON.png", "disabled": image + "_OFF.png"}
    if scale is not None:
        item["scale"] = scale
    item["position"] = [x, y]
    return item
