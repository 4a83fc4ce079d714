-- The party in battle: what active skills aim at and the icons of their debuffs, the skill-idle
-- effect and the attribute icon of a battle card by attribute, and the party's timing and targeting.
ALTER TABLE Skill_Active_DataTable ADD COLUMN target_1 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN target_2 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN attribute_1 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN attribute_2 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN Icon TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN persistency_1 TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN DBuffB TEXT;
ALTER TABLE Skill_Active_DataTable ADD COLUMN DBuffF TEXT;
UPDATE Skill_Active_DataTable SET target_1 = 'all', target_2 = '', attribute_1 = 'card', attribute_2 = '',
 Icon = '', persistency_1 = 'instant', DBuffB = '', DBuffF = '' WHERE idx = 1;
UPDATE Skill_Active_DataTable SET target_1 = 'one', target_2 = '', attribute_1 = 'card_no_defens',
 attribute_2 = '', Icon = 'BT_BUFF_ICON_2.png', persistency_1 = '3', DBuffB = '', DBuffF = '' WHERE idx = 2;
UPDATE Skill_Active_DataTable SET target_1 = 'user', target_2 = '', attribute_1 = '', attribute_2 = '',
 Icon = '', persistency_1 = 'instant', DBuffB = '', DBuffF = '' WHERE idx = 3;

ALTER TABLE Resource_skilleffect_type ADD COLUMN ccb TEXT;
INSERT INTO Resource_skilleffect_type (idx, ccb) VALUES
 (1, 'BATTLE_SKILL_IDLE.ccbi'), (2, 'BATTLE_SKILL_IDLE.ccbi'), (3, 'BATTLE_SKILL_IDLE.ccbi'),
 (4, 'BATTLE_SKILL_IDLE.ccbi'), (5, '0');

ALTER TABLE Resource_battlecard_type ADD COLUMN small_image TEXT;
INSERT INTO Resource_battlecard_type (idx, small_image) VALUES
 (1, 'BT_TYPE_1.png'), (2, 'BT_TYPE_2.png'), (3, 'BT_TYPE_3.png'), (4, 'BT_TYPE_4.png'), (5, 'BT_TYPE_5.png');

INSERT INTO CONFIG (idx, name, value) VALUES
 (101, 'MONSTER_ATTACK_ROUTINE', '0'),
 (102, 'MONSTER_ATTACK_ROUTINE_2', '0'),
 (103, 'MONSTER_ATTACK_ROUTINE_3', '0'),
 (104, 'MONSTER_ATTACK_ROUTINE_4', '0'),
 (105, 'DAMAGE_VIEW_DELAY', '0.5'),
 (106, 'NORMAL_ATTACK_TARGET_MOVE', '0.2'),
 (107, 'BATTLE_CARD_ATTACK_INTERVAL', '0.15'),
 (108, 'BATTLE_FIRST_SHOOTING_DELAY', '0.3');
