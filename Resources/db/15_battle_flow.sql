-- The battle flow: battle maps, the labels of the continue, defeat and failure popups, and the
-- battle's configuration values. Map 0 is no row: a wave with map index 0 keeps the last map.
ALTER TABLE BattleData_Map ADD COLUMN ccbi TEXT;
ALTER TABLE BattleData_Map ADD COLUMN bgm TEXT;
ALTER TABLE BattleData_Map ADD COLUMN effect_ccbi TEXT;
ALTER TABLE BattleData_Map ADD COLUMN originalTexture TEXT;
ALTER TABLE BattleData_Map ADD COLUMN modifiedTexture TEXT;
INSERT INTO BattleData_Map (idx, ccbi, bgm, effect_ccbi, originalTexture, modifiedTexture) VALUES
 (1, 'BATTLE_MAP_01.ccbi', 'BGM_FIELD.mp3', '', '', ''),
 (2, 'BATTLE_MAP_02.ccbi', 'BGM_FIELD.mp3', 'BATTLE_MAP_EF_01.ccbi', '', ''),
 (3, 'BATTLE_MAP_03.ccbi', 'BGM_BOSS.mp3', '', 'BT_MAP_03.png', 'BT_MAP_02.png');

INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1501, 'LAB_AUTO_CONTINUE_TITLE', 'Free continue'),
 (1502, 'LAB_AUTO_CONTINUE_DESC', 'Use a free continue and fight on with full HP?'),
 (1504, 'LAB_TITLE_NEEDRUA', 'Not enough Voz'),
 (1505, 'LAB_CONTENTS_NEEDRUA_BATTLE', 'You need more Voz to continue. Open the shop?'),
 (1506, 'LAB_NOTICE_BATTLESAVE1_TITLE', 'Battle not saved'),
 (1507, 'LAB_NOTICE_BATTLESAVE1_DESC', 'The battle cannot be saved; free storage may be too low. Try again?'),
 (1508, 'LAB_RETRY', 'Retry'),
 (1509, 'LAB_NOSAVE_BTN', 'Play without saving'),
 (1510, 'LAB_CONTINUE_POR', 'Continue'),
 (1511, 'LAB_TITLE_CONTINUE', 'Your party has fallen'),
 (1512, 'LAB_CONTENTS_CONTINUE1', 'Continue for %d Voz?'),
 (1513, 'LAB_CONTENTS_CONTINUE2', 'Your party comes back with full HP.'),
 (1514, 'LAB_CONTENTS_CONTINUE3', 'The monsters keep their wounds.'),
 (1515, 'LAB_HAVERUA', 'Voz held'),
 (1516, 'LAB_VOZ_UNIT', ' Voz'),
 (1517, 'LAB_GAMESTOP', 'Give up'),
 (1518, 'LAB_TITLE_GIVEUP', 'Give up the battle'),
 (1519, 'LAB_CONTENTS_GIVEUP', 'Leave the battle? The stamina is not returned.'),
 (1520, 'LAB_PSUMMON_BGO', 'Summon'),
 (1521, 'LAB_CONS_BGO', 'Strengthen cards'),
 (1522, 'LAB_ORGA_BGO', 'Organise the deck'),
 (1523, 'LAB_BATTLE_BGO', 'Quest map');

INSERT INTO CONFIG (idx, name, value) VALUES
 (1501, 'CONTINUE_NEED_VOZ', '5'),
 (1502, 'STAGE_COMPLETE_COMPEN_HEAL', '10'),
 (1503, 'DAMAGE_EFFECT_TIME', '0.5'),
 (1504, 'MONSTER_COLOR_FIX_R', ''),
 (1505, 'MONSTER_COLOR_FIX_G', ''),
 (1506, 'MONSTER_COLOR_FIX_B', '');

-- Party buffs with icons, for the battle's buff row (the last one lasts no turn).
INSERT INTO Skill_Active_DataTable (idx, Name, SkillDesc, Icon, persistency_1) VALUES
 (1501, 'Iron Wall', 'Lowers the damage taken.', 'BT_BUFF_ICON_1.png', '3'),
 (1502, 'Slow Fuse', 'Blocks burn longer.', 'BT_BUFF_ICON_2.png', '4'),
 (1503, 'Long Breath', 'More time to move blocks.', 'BT_BUFF_ICON_3.png', '2'),
 (1504, 'Warm Light', 'Heals the party each turn.', 'BT_BUFF_ICON_4.png', '5'),
 (1505, 'War Cry', 'Raises the attack of the party.', 'BT_BUFF_ICON_5.png', '12'),
 (1506, 'Stone Skin', 'Lowers the damage taken.', 'BT_BUFF_ICON_6.png', '3'),
 (1507, 'Flash', 'A moment of light.', 'BT_BUFF_ICON_7.png', 'instant');
