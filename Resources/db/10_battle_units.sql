-- Monster side of the battle: the monster rows every fixture stage names (and the fallback row 381),
-- wave positions, gauge, damage-effect and rune layouts, monster skills and the attack delay.
ALTER TABLE BattleData_Monster ADD COLUMN ccbi TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN y_offset TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN originalAtlas TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN modifiedAtlas TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN aim_x TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN aim_y TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN effect_scale TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN gauge_y TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN boss TEXT;
ALTER TABLE BattleData_Monster ADD COLUMN AttType TEXT;
-- Row 4 is row 3's monster with its body sheet swapped; row 5 has no layout and shows row 381.
INSERT INTO BattleData_Monster
 (idx, ccbi, y_offset, originalAtlas, modifiedAtlas, aim_x, aim_y, effect_scale, gauge_y, boss, AttType) VALUES
 (1, 'MO_001_EMBERPUP.ccbi', '0', '', '', '0', '75', '1.0', '160', '0', '1'),
 (2, 'MO_002_THORNLING.ccbi', '0', '', '', '0', '85', '1.0', '180', '0', '2'),
 (3, 'MO_003_MIREWISP.ccbi', '10', '', '', '0', '90', '1.0', '200', '0', '3'),
 (4, 'MO_003_MIREWISP.ccbi', '10', 'images/MO_003_BODY.png', 'images/MO_004_BODY.png', '0', '90', '1.0', '200',
  '0', '1'),
 (5, '', '0', '', '', '0', '80', '1.0', '170', '0', '2'),
 (6, 'MO_006_GRAVEKING.ccbi', '0', '', '', '0', '200', '1.2', '0', '1', '2'),
 (381, 'MO_381_FLORA.ccbi', '0', '', '', '0', '80', '1.0', '170', '0', '1');

ALTER TABLE BattleData_Position ADD COLUMN pos_x TEXT;
ALTER TABLE BattleData_Position ADD COLUMN pos_y TEXT;
ALTER TABLE BattleData_Position ADD COLUMN front TEXT;
ALTER TABLE BattleData_Position ADD COLUMN scale TEXT;
ALTER TABLE BattleData_Position ADD COLUMN shadow_level TEXT;
INSERT INTO BattleData_Position (idx, pos_x, pos_y, front, scale, shadow_level) VALUES
 (1, '320', '600', '1', '1.0', '1.0'),
 (2, '200', '600', '1', '1.0', '1.0'),
 (3, '440', '600', '1', '1.0', '1.0'),
 (4, '150', '700', '0', '0.8', '0.7'),
 (5, '490', '700', '0', '0.8', '0.7'),
 (7, '320', '560', '1', '1.0', '1.0');

-- The wave's "IdxPosIdx" row gives the position row of each of its five slots (0: none).
ALTER TABLE SizeSetIdxToPosIdx ADD COLUMN PosIdx1 TEXT;
ALTER TABLE SizeSetIdxToPosIdx ADD COLUMN PosIdx2 TEXT;
ALTER TABLE SizeSetIdxToPosIdx ADD COLUMN PosIdx3 TEXT;
ALTER TABLE SizeSetIdxToPosIdx ADD COLUMN PosIdx4 TEXT;
ALTER TABLE SizeSetIdxToPosIdx ADD COLUMN PosIdx5 TEXT;
INSERT INTO SizeSetIdxToPosIdx (idx, PosIdx1, PosIdx2, PosIdx3, PosIdx4, PosIdx5) VALUES
 (1, '2', '3', '0', '0', '0'),
 (2, '1', '4', '5', '0', '0'),
 (3, '7', '0', '0', '0', '0');

-- Gauge layouts by the monster's attribute.
ALTER TABLE Resource_monster_type ADD COLUMN boss TEXT;
ALTER TABLE Resource_monster_type ADD COLUMN monster TEXT;
INSERT INTO Resource_monster_type (idx, boss, monster) VALUES
 (1, 'BATTLE_BOSS_GAUGE.ccbi', 'BATTLE_MONSTER_GAUGE.ccbi'),
 (2, 'BATTLE_BOSS_GAUGE.ccbi', 'BATTLE_MONSTER_GAUGE.ccbi'),
 (3, 'BATTLE_BOSS_GAUGE.ccbi', 'BATTLE_MONSTER_GAUGE.ccbi'),
 (4, 'BATTLE_BOSS_GAUGE.ccbi', 'BATTLE_MONSTER_GAUGE.ccbi'),
 (5, 'BATTLE_BOSS_GAUGE.ccbi', 'BATTLE_MONSTER_GAUGE.ccbi');

-- The effect of a monster's attack on the party, by the monster row's "AttType".
ALTER TABLE Resource_damage_effect_type ADD COLUMN ccbi TEXT;
INSERT INTO Resource_damage_effect_type (idx, ccbi) VALUES
 (1, 'BATTLE_MON_ATTACK_1.ccbi'), (2, 'BATTLE_MON_ATTACK_2.ccbi'), (3, 'BATTLE_MON_ATTACK_3.ccbi');

-- Rune drop layouts by rank.
ALTER TABLE Resource_battlerune ADD COLUMN image TEXT;
INSERT INTO Resource_battlerune (idx, image) VALUES
 (1, 'BATTLE_RUNE_1.ccbi'), (2, 'BATTLE_RUNE_2.ccbi'), (3, 'BATTLE_RUNE_3.ccbi'),
 (4, 'BATTLE_RUNE_4.ccbi'), (5, 'BATTLE_RUNE_5.ccbi'), (6, 'BATTLE_RUNE_6.ccbi');

-- Effects of the monster skills the stages name; none is drawn yet.
ALTER TABLE BattleData_MonsterSkill ADD COLUMN fx_bottom TEXT;
ALTER TABLE BattleData_MonsterSkill ADD COLUMN fx_front TEXT;
INSERT INTO BattleData_MonsterSkill (idx, fx_bottom, fx_front) VALUES (1, '', ''), (2, '', '');

INSERT INTO CONFIG (idx, name, value) VALUES (1301, 'MONSTER_ATTACK_DELAY', '0.4');
