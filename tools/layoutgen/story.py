#!/usr/bin/env python3
"""Writes the story player's screen and the stories of the fixture stages with their contracts into
Resources/data/. Run from the repository root after editing the tables."""
import os

import layoutfiles
from storyparts import story, story_screen

OUT = os.path.join("Resources", "data")

# story layout -> number of steps (the stories of the fixture stages; one of a single step)
STORIES = {"STORY_0011.ccbi": 6, "STORY_0012.ccbi": 1, "STORY_0013.ccbi": 2, "STORY_0014.ccbi": 2}


def main():
    os.makedirs(OUT, exist_ok=True)
    layoutfiles.write(OUT, "SCENE_SCENARIO.ccbi", *story_screen("SCENE_SCENARIO_LAYER", end2_button=True))
    for name, steps in STORIES.items():
        layoutfiles.write(OUT, name, *story(steps))


if __name__ == "__main__":
    main()
