-- Leader and active skills: the leader units by type text, the active skills' targets, keywords,
-- restrictions and effect stages, the use-skill popup's labels and the monster-hit delays.
ALTER TABLE Skill_Leader_DataTable ADD COLUMN Skill_Type_1 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN Skill_Type_2 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN Skill_Type_3 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN target_1 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN target_2 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN target_3 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN attribute_1 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN attribute_2 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN attribute_3 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN cardtype_1 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN cardtype_2 TEXT;
ALTER TABLE Skill_Leader_DataTable ADD COLUMN cardtype_3 TEXT;
UPDATE Skill_Leader_DataTable SET Skill_Type_1 = 'attattup_x1.5', target_1 = 'card', attribute_1 = 'R', cardtype_1 = '',
 Skill_Type_2 = 'dmgreduce_x0.2', target_2 = 'user', attribute_2 = 'All', cardtype_2 = '',
 Skill_Type_3 = 'counteratt50_x1.0', target_3 = 'mon', attribute_3 = 'R', cardtype_3 = '' WHERE idx = 1;
UPDATE Skill_Leader_DataTable SET Skill_Type_1 = 'atthpup_x1.2', target_1 = 'card', attribute_1 = 'P', cardtype_1 = '',
 Skill_Type_2 = 'aheal_byParty_x0.5', target_2 = 'user', attribute_2 = '', cardtype_2 = '',
 Skill_Type_3 = 'addiatt_x0.5', target_3 = 'mon', attribute_3 = 'All', cardtype_3 = '' WHERE idx = 2;
INSERT INTO Skill_Leader_DataTable (idx, Name, SkillDesc, Skill_Type_1, target_1, attribute_1, cardtype_1,
 Skill_Type_2, target_2, attribute_2, cardtype_2, Skill_Type_3, target_3, attribute_3, cardtype_3) VALUES
 (5, 'Iron Will', 'Survives a lethal hit above half HP.', 'perse_byHPRatio_x0.5', 'user', '', '', '', '', '', '', '', '', '', ''),
 (6, 'Last Stand', 'Survives a lethal hit above 30% HP.', 'perse_byHPRatio_x0.3', 'user', '', '', '', '', '', '', '', '', '', ''),
 (7, 'Time Weaver', 'Two more seconds to move; blocks burn faster.', 'TTbonus_+2', 'user', '', '', 'ExplTimeReduceA_x0.2', 'user', '', '', '', '', '', ''),
 (8, 'Stone Skin', 'Red and blue hits are cut by 30%.', 'dmgreduce_x0.3', 'user', 'R&B', '', '', '', '', '', '', '', '', ''),
 (9, 'Rally', 'Five combos raise the attack 1.5 times.', 'comboattup5_x1.5', 'card', '', '', '', '', '', '', 'attattup_x1.5', 'card', 'All', ''),
 (10, 'Warband', 'Three colours with a red card double the attack.', 'rc3attup_x2', 'card', '', '', 'nothing_known', 'card', '', '', 'atthealup_+10', 'card', 'All', '2');

ALTER TABLE Skill_Active_DataTable ADD COLUMN skill_type_1 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN skill_type_2 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Skill_interdict_attr TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Aim TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Shoot TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Hit1 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Hit2 TEXT;
UPDATE Skill_Active_DataTable SET skill_type_1 = 'damage_x3', skill_type_2 = '', Skill_interdict_attr = '11',
 Aim = 'BATTLE_SKILL_AIM.ccbi', Shoot = 'BATTLE_SKILL_SHOT.ccbi', Hit1 = 'BATTLE_SKILL_HIT.ccbi', Hit2 = '' WHERE idx = 1;
UPDATE Skill_Active_DataTable SET skill_type_1 = 'DefenseReduce_x0.5', skill_type_2 = '',
 Skill_interdict_attr = '', Aim = '', Shoot = 'BATTLE_SKILL_SHOT.ccbi', Hit1 = 'BATTLE_SKILL_HIT.ccbi', Hit2 = ''
 WHERE idx = 2;
UPDATE Skill_Active_DataTable SET skill_type_1 = 'heal_byCard_x5', skill_type_2 = '', Skill_interdict_attr = '2',
 Aim = '', Shoot = '', Hit1 = 'BATTLE_SKILL_HEAL.ccbi', Hit2 = '' WHERE idx = 3;
UPDATE Skill_Active_DataTable SET target_1 = 'one', target_2 = '', attribute_1 = 'B', attribute_2 = '', Icon = '',
 persistency_1 = 'instant', DBuffB = '', DBuffF = '', skill_type_1 = 'damage_1000', skill_type_2 = '',
 Skill_interdict_attr = '', Aim = '', Shoot = '', Hit1 = 'BATTLE_SKILL_HIT.ccbi', Hit2 = '' WHERE idx = 4;
INSERT INTO Skill_Active_DataTable (idx, Name, SkillDesc, FSkillCoolTime, SkillCoolTime, MaxSkillLv, LvupAbleId,
 target_1, target_2, attribute_1, attribute_2, Icon, persistency_1, DBuffB, DBuffF, skill_type_1, skill_type_2,
 Skill_interdict_attr, Aim, Shoot, Hit1, Hit2) VALUES
 (120, 'War Cry', 'Red cards attack 1.5 times harder for 3 turns.', '1', '4', '5', '0', 'user', '', 'R', '', 'BT_BUFF_ICON_1.png', '3', '', '', 'CardAttup_x1.5', '', '10', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (121, 'Ward', 'Halves red and blue damage for 2 turns.', '1', '4', '5', '0', 'user', '', 'R&B', '', 'BT_BUFF_ICON_2.png', '2', '', '', 'dmgreduceA_x0.5', '', '4&12', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (122, 'Kindle', 'Turns every green block red.', '1', '4', '5', '0', 'block', '', 'G', '', '', 'instant', '', '', 'BlockChange_R', '', '7', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (123, 'Ember Rain', 'Strikes every red enemy.', '1', '4', '5', '0', 'mon_R', '', 'ignore', '', '', 'instant', '', '', 'damage_1000', '', '11', 'BATTLE_SKILL_AIM.ccbi', 'BATTLE_SKILL_SHOT.ccbi', 'BATTLE_SKILL_HIT.ccbi', ''),
 (124, 'Bloom', 'Heals 25 for each red block.', '1', '4', '5', '0', 'user', '', 'R', '', '', 'instant', '', '', 'BlockCountHeal_25', '', '', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (125, 'Drain', 'Strikes one enemy and heals the party.', '1', '4', '5', '0', 'one', 'user', 'card', '', '', 'instant', '', '', 'damage_x3', 'heal_300', '', '', '', 'BATTLE_SKILL_HIT.ccbi', 'BATTLE_SKILL_HEAL.ccbi'),
 (126, 'Hollow', 'A row without effect stages.', '1', '4', '5', '0', 'one', '', 'card', '', '', 'instant', '', '', 'damage_x3', '', '', '', '', '', ''),
 (127, 'Lost Aim', 'Its target is no word.', '1', '4', '5', '0', 'one&all', '', 'card', '', '', 'instant', '', '', 'damage_x3', '', '', '', '', 'BATTLE_SKILL_HIT.ccbi', ''),
 (128, 'Mend', 'Heals twice the heal each turn for 2 turns.', '1', '4', '5', '0', 'user', '', '', '', 'BT_BUFF_ICON_3.png', '2', '', '', 'HealOT_byCard_x2', '', '12', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (129, 'Haste', 'More puzzle time and faster blocks.', '1', '4', '5', '0', 'user', 'user', '', '', 'BT_BUFF_ICON_4.png', '2', '', '', 'TTbonusA_+2', 'ExplTimeReduceA_x0.5', '9', '', '', 'BATTLE_SKILL_HEAL.ccbi', ''),
 (130, 'Venom', 'Poisons one enemy for 3 turns.', '1', '4', '5', '0', 'one', '', 'card', '', '', '3', 'BATTLE_DEBUFF_B.ccbi', 'BATTLE_DEBUFF_F.ccbi', 'DOT_byCardAtt_x1', '', '5', '', '', 'BATTLE_SKILL_HIT.ccbi', ''),
 (131, 'Stall', 'Delays one enemy by 2 turns.', '1', '4', '5', '0', 'one', '', 'card', '', '', '3', '', '', 'TurnDelay_2', '', '6', '', '', 'BATTLE_SKILL_HIT.ccbi', ''),
 (132, 'Hush', 'Every enemy waits 3 turns.', '1', '4', '5', '0', 'all', '', '', '', '', 'instant', '', '', 'MEnemyTurn_3', '', '11', '', '', 'BATTLE_SKILL_HIT.ccbi', ''),
 (133, 'Odd Words', 'Unknown words everywhere.', '1', '4', '5', '0', 'one', '', 'bogus&card&zap', '', '', '3x', '', '', 'no_such_keyword', '', '99&2', '', '', 'BATTLE_SKILL_HIT.ccbi', '');

INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1601, 'LAB_SKILLSTATE_1', 'Ready to use'),
 (1602, 'LAB_SKILLSTATE_2', 'The party is at full HP'),
 (1603, 'LAB_SKILLSTATE_3', 'The enemy''s defense is already lowered'),
 (1604, 'LAB_SKILLSTATE_4', 'The party is already shielded'),
 (1605, 'LAB_SKILLSTATE_5', 'The enemy is already poisoned'),
 (1606, 'LAB_SKILLSTATE_6', 'The enemy is already delayed'),
 (1607, 'LAB_SKILLSTATE_7', 'No block to change'),
 (1608, 'LAB_SKILLSTATE_8', 'Blocks already burn faster'),
 (1609, 'LAB_SKILLSTATE_9', 'The puzzle time is already longer'),
 (1610, 'LAB_SKILLSTATE_10', 'The attack is already raised'),
 (1611, 'LAB_SKILLSTATE_11', 'No enemy to target'),
 (1612, 'LAB_SKILLSTATE_12', 'The party already heals each turn'),
 (1613, 'LAB_SKILL_REUSE_TURN', 'Usable again in %d turns'),
 (1614, 'LAB_SKILL_USE_TURN', 'Usable in %d turns'),
 (1615, 'LAB_USE_BTN', 'Use'),
 (1616, 'LAB_CANCEL_BTN', 'Cancel'),
 (1617, 'LAB_CARD_CATE', 'Category'),
 (1618, 'LAB_CARD_TYPE', 'Type');

INSERT INTO CONFIG (idx, name, value) VALUES
 (1601, 'ACTIVESKILL_MS_DELAY1', '0.3'),
 (1602, 'ACTIVESKILL_MS_DELAY2', '0.45'),
 (1603, 'ACTIVESKILL_MS_DELAY3', '0.6'),
 (1604, 'ACTIVESKILL_MS_DELAY4', '0.75'),
 (1605, 'ACTIVESKILL_MS_DELAY5', '0.9');
