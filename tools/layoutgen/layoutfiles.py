"""Writes one generated layout and, when given, its contract beside it (shared by the generators)."""

import json
import os


def write(folder, name, layout, contract):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        json.dump(layout, f, indent=1)
        f.write("\n")
    if contract is not None:
        with open(os.path.join(folder, name + ".contract"), "w") as f:
            json.dump(contract, f, indent=1)
            f.write("\n")
