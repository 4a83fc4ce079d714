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


def write_atlas(folder, name, texture, frames):
    """A sprite atlas over one texture; frames are (image name, x, y, width, height)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', '<dict>', ' <key>frames</key>',
             ' <dict>']
    for image, x, y, width, height in frames:
        lines += ['  <key>%s</key>' % image, '  <dict>', '   <key>frame</key>',
                  '   <string>{{%d,%d},{%d,%d}}</string>' % (x, y, width, height), '  </dict>']
    lines += [' </dict>', ' <key>metadata</key>', ' <dict>', '  <key>textureFileName</key>',
              '  <string>%s</string>' % texture, ' </dict>', '</dict>', '</plist>']
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write("\n".join(lines) + "\n")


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


def add_images(entries):
    """Adds (or resizes) the given images in the image size table."""
    with image_table() as table:
        table.update(entries)
