"""The files every generator writes: a layout with its contract beside it, a sprite atlas, and the
image size table the generators add their images to."""

import contextlib
import json
import os

IMAGES = os.path.join("Resources", "images.json")


def write(folder, name, layout, contract):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        json.dump(layout, f, indent=1)
        f.write("\n")
    if contract is not None:
        with open(os.path.join(folder, name + ".contract"), "w") as f:
            json.dump(contract, f, indent=1)
            f.write("\n")


@contextlib.contextmanager
def image_table(path=IMAGES):
    """The image size table (name -> [width, height]) to add to; written back sorted by name when the
    block ends, and left as it was when the block fails."""
    with open(path) as f:
        table = json.load(f)
    yield table
    with open(path, "w") as f:
        json.dump(dict(sorted(table.items())), f, indent=2)
        f.write("\n")
