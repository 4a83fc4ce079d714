-- The stories of the fixture stages: 11 before stage 1101 (six steps, its music changes at
-- step 3), 12 after stage 1102 (a single step), 13 and 14 before and after stage 1103.
ALTER TABLE BattleData_Scenario ADD COLUMN NeedUpdate TEXT;
INSERT INTO BattleData_Scenario (idx, ChapterNumber, ChapterTitle, CCBI, Ani1, Ani2, Ani3, BGM1, BGM2, BGM3, NeedUpdate) VALUES
 (11, 'Chapter 2', 'The Outer Gate', 'STORY_0011.ccbi', '3', '', '', 'BGM_STORY_GATE.mp3', '', '', '1'),
 (12, 'Chapter 2', 'Above the Gate', 'STORY_0012.ccbi', '', '', '', '', '', '', '0'),
 (13, 'Chapter 3', 'The Keep', 'STORY_0013.ccbi', '1', '', '', 'BGM_STORY_KEEP.mp3', '', '', '1'),
 (14, 'Chapter 3', 'After the Keep', 'STORY_0014.ccbi', '', '', '', '', '', '', '1');
