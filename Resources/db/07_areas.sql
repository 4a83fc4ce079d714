-- Large areas of the quest map. Attr1: 1 scenario, 3 special, 5 technical (rows kept out of order).
CREATE TABLE QuestData_AreaData (
 idx INTEGER, Attr1 INTEGER, Attr2 INTEGER, AreaOrder INTEGER, Chapter_Name TEXT, ButtonXcoord INTEGER,
 ButtonYcoord INTEGER, MapXcoord INTEGER, MapYcoord INTEGER, ArrowEnable INTEGER, ArrowXcoord INTEGER,
 ArrowYcoord INTEGER, ArrowAngle INTEGER, AreaEventType INTEGER, AreaButtonType TEXT, ArrowLengthType TEXT);
INSERT INTO QuestData_AreaData VALUES
 (13, 1, 0, 3, 'Chapter 3: The Marsh', 300, 500, 320, 540, 2, 0, 0, 0, 0, 'AreaButtonC.ccbi', 'short'),
 (11, 1, 0, 1, 'Chapter 1: The Gate', 100, 200, 120, 240, 1, 110, 260, 45, 0, 'AreaButtonA.ccbi', 'long'),
 (12, 1, 2, 2, 'Chapter 2: The Forest', 200, 300, 220, 340, 0, 0, 0, 0, 1, 'AreaButtonB.ccbi', 'middle'),
 (31, 3, 0, 2, 'Festival of Flames', 50, 60, 70, 80, 1, 5, 6, 90, 2, 'EventButton.ccbi', 'short'),
 (30, 3, 0, 1, 'Weekly Dungeon', 40, 50, 60, 70, 0, 0, 0, 0, 2, 'EventButton.ccbi', 'short'),
 (51, 5, 0, 1, 'Trial of Skill', 10, 20, 30, 40, 0, 0, 0, 0, 3, 'TechButton.ccbi', 'long');

-- Sub-areas: "Area" is the large area, "SareaOrder" the 1-based order within it.
CREATE TABLE QuestData_SAreaData (
 idx INTEGER, Area INTEGER, SareaOrder INTEGER, Name TEXT, StagePcs INTEGER, BeforeSceneNumber INTEGER,
 AfterSceneNumber INTEGER, RequiredStamina INTEGER, SAreaBossAttr TEXT, BG TEXT);
INSERT INTO QuestData_SAreaData VALUES
 (1102, 11, 2, 'Gate Tower', 4, 0, 12, 6, 'fire', 'bg_gate.png'),
 (1101, 11, 1, 'Outer Gate', 3, 11, 0, 5, 'wood', 'bg_gate.png'),
 (1103, 11, 3, 'Gate Keep', 5, 13, 14, 8, 'dark', 'bg_keep.png'),
 (1201, 12, 1, 'Forest Edge', 3, 0, 0, 7, 'water', 'bg_forest.png');

CREATE TABLE SAreaReward (idx INTEGER);
CREATE TABLE Area_position (idx INTEGER);
