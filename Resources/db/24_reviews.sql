-- The story review list: rows unlocked from the scenario progress in "areaorder" (the fixture
-- account's is 1: the first two rows); the second replays the story after its stage.
ALTER TABLE Resource_scenario_info ADD COLUMN icon TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN name TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN number TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN ccbi TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN sarea TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN before TEXT;
ALTER TABLE Resource_scenario_info ADD COLUMN areaorder TEXT;
INSERT INTO Resource_scenario_info (idx, icon, name, number, ccbi, sarea, before, areaorder) VALUES
 (1, 'SCEN_THUMB_01.png', 'The Outer Gate', '1', 'STORY_0011.ccbi', '1101', '0', '0'),
 (2, 'SCEN_THUMB_02.png', 'Above the Gate', '2', 'STORY_0012.ccbi', '1102', '1', '1'),
 (3, 'SCEN_THUMB_01.png', 'The Keep', '3', 'STORY_0013.ccbi', '1103', '0', '2'),
 (4, 'SCEN_THUMB_02.png', 'After the Keep', '4', 'STORY_0014.ccbi', '1103', '1', '3');

-- The tutorial review list: one row per explanation screen, and one whose screen is unknown.
ALTER TABLE Resource_tutorial_info ADD COLUMN icon TEXT;
ALTER TABLE Resource_tutorial_info ADD COLUMN name TEXT;
ALTER TABLE Resource_tutorial_info ADD COLUMN number TEXT;
ALTER TABLE Resource_tutorial_info ADD COLUMN scenetype TEXT;
INSERT INTO Resource_tutorial_info (idx, icon, name, number, scenetype) VALUES
 (1, 'TUTO_THUMB_01.png', 'The first battle', '1', 'SCENE_TYPE_TUTO_BT_1'),
 (2, 'TUTO_THUMB_01.png', 'Chains and combos', '2', 'SCENE_TYPE_TUTO_BT_2'),
 (3, 'TUTO_THUMB_01.png', 'Attributes', '3', 'SCENE_TYPE_TUTO_BT_3'),
 (4, 'TUTO_THUMB_01.png', 'Skills', '4', 'SCENE_TYPE_TUTO_BT_4'),
 (5, 'TUTO_THUMB_01.png', 'Helpers', '5', 'SCENE_TYPE_TUTO_BT_5'),
 (6, 'TUTO_THUMB_02.png', 'Deck organisation', '6', 'SCENE_TYPE_TUTO_ORGA'),
 (7, 'TUTO_THUMB_02.png', 'Consolidation', '7', 'SCENE_TYPE_TUTO_CONS'),
 (8, 'TUTO_THUMB_02.png', 'Evolution', '8', 'SCENE_TYPE_TUTO_EVOL'),
 (9, 'TUTO_THUMB_02.png', 'Coming later', '9', 'SCENE_TYPE_TUTO_LATER');

INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2451, 'LAB_SCENARIO_BTN_LABEL', 'Story'),
 (2452, 'LAB_SCENTIP_SSNR', 'Watch a story you have already seen again.'),
 (2453, 'LAB_SCENLIST_SSNR', 'Stories'),
 (2454, 'LAB_TUTORIAL_NAME', 'Tutorial'),
 (2455, 'LAB_TUTOTIP_STRE', 'Read an explanation of the tutorial again.'),
 (2456, 'LAB_TUTOLIST_STRE', 'Explanations');
