-- A new device's road: the tutorial stories, the starter choice, the battle introduction and the
-- registration's popups.
ALTER TABLE BattleData_Scenario ADD COLUMN ChapterNumber TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN ChapterTitle TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN CCBI TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN Ani1 TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN Ani2 TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN Ani3 TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN BGM1 TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN BGM2 TEXT;
ALTER TABLE BattleData_Scenario ADD COLUMN BGM3 TEXT;
-- Story 2 starts on the default music; its step 3 has two pairs, the later one wins.
INSERT INTO BattleData_Scenario (idx, ChapterNumber, ChapterTitle, CCBI, Ani1, Ani2, Ani3, BGM1, BGM2, BGM3) VALUES
 (1, 'Prologue', 'The Fallen Beacon', 'STORY_TUTO_01.ccbi', '1', '', '0', 'BGM_STORY_OPENING.mp3', '', ''),
 (2, 'Chapter 1', 'A Pact of Five', 'STORY_TUTO_02.ccbi', '3', '3', '', 'BGM_STORY_CALM.mp3', 'BGM_STORY_PACT.mp3', '');
INSERT INTO CONFIG (idx, name, value) VALUES
 (2001, 'SCENARIO_DEFAULT_BGM', 'sounds/BGM_STORY_DEFAULT.mp3');
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2001, 'LAB_PREV', 'Back'),
 (2002, 'LAB_NEXT', 'Next'),
 (2003, 'LAB_TUTORIAL_SKIP_TITLE', 'Skip the tutorial'),
 (2004, 'LAB_TUTORIAL_SKIP_DESC', 'Skip the rest of the tutorial?'),
 (2005, 'LAB_BLOCK_NICKNAME_TITLE', 'Name not allowed'),
 (2006, 'LAB_BLOCK_NICKNAME_DESC', 'This name cannot be used. Please choose another.');
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (2001, 14, 'The service refused the sign-in (%d).'),
 (2002, 41, 'The keyword list could not be loaded (%d).'),
 (2003, 42, 'The user id could not be read (%d).');
