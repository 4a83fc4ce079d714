-- The quest map: the texts of its screens, the stage rewards, the boss pictures of the stages.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2301, 'LAB_FINAL_DECK', 'Your party'),
 (2303, 'LAB_HELPER_LEADERSKILL', 'Helper leader skill'),
 (2304, 'LAB_HELPER_LSKILL_NO', 'Only a friend lends a leader skill.'),
 (2305, 'LAB_STAGENUM_PSR', 'Battles'),
 (2306, 'LAB_STAMINA_PSR', 'Stamina'),
 (2307, 'LAB_MONSTER_ATTR', 'Boss'),
 (2308, 'LAB_REWARDINFO1', 'Reward'),
 (2309, 'LAB_REWARDINFO2', 'info'),
 (2310, 'LAB_TITLE_STAMINA_LESS', 'Not enough stamina'),
 (2311, 'LAB_CONTENTS_STAMINA_LESS', 'Refill your stamina with Voz?'),
 (2314, 'LAB_MAX_STAMINA_LESS_TITLE', 'Stamina too low'),
 (2315, 'LAB_MAX_STAMINA_LESS_DESC', 'This stage needs more stamina than you can hold. Raise your rank first.'),
 (2316, 'LAB_DROPRATE1', 'under 1%'),
 (2317, 'LAB_EAREA_TIP1', 'Level'),
 (2318, 'LAB_EAREA_TIP2', 'difficulty');

-- What each stage gives: gold, experience and up to twenty droppable cards with their rates.
ALTER TABLE SAreaReward ADD COLUMN gold_value TEXT;
ALTER TABLE SAreaReward ADD COLUMN exp_value TEXT;
ALTER TABLE SAreaReward ADD COLUMN card_num TEXT;
ALTER TABLE SAreaReward ADD COLUMN card1 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card2 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card3 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card4 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card5 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card6 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card7 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card8 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card9 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card10 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card11 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card12 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card13 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card14 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card15 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card16 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card17 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card18 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card19 TEXT;
ALTER TABLE SAreaReward ADD COLUMN card20 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate1 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate2 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate3 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate4 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate5 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate6 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate7 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate8 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate9 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate10 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate11 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate12 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate13 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate14 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate15 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate16 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate17 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate18 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate19 TEXT;
ALTER TABLE SAreaReward ADD COLUMN rate20 TEXT;
INSERT INTO SAreaReward (idx, gold_value, exp_value, card_num, card1, rate1, card2, rate2) VALUES (1101, '120', '40', '2', '1', '0.05', '2', '0.335');
INSERT INTO SAreaReward (idx, gold_value, exp_value, card_num, card1, rate1, card2, rate2, card3, rate3, card4, rate4, card5, rate5, card6, rate6, card7, rate7, card8, rate8, card9, rate9, card10, rate10, card11, rate11) VALUES (1102, '300', '90', '11', '1', '0.009', '2', '0.01', '3', '0.011', '5', '0.5', '1', '0.05', '2', '0.1', '3', '0.2', '5', '0.25', '1', '0.3', '2', '0.02', '3', '0.04');
INSERT INTO SAreaReward (idx, gold_value, exp_value, card_num, card1, rate1) VALUES (1103, '450', '150', '1', '5', '0.1');

-- The stages' boss pictures.
UPDATE QuestData_SAreaData SET SAreaBossAttr = 'MAP_BOSS_WOOD.png' WHERE idx = 1101;
UPDATE QuestData_SAreaData SET SAreaBossAttr = 'MAP_BOSS_FIRE.png' WHERE idx = 1102;
UPDATE QuestData_SAreaData SET SAreaBossAttr = 'MAP_BOSS_DARK.png' WHERE idx = 1103;
UPDATE QuestData_SAreaData SET SAreaBossAttr = 'MAP_BOSS_WATER.png' WHERE idx = 1201;
