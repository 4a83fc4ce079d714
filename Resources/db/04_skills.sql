CREATE TABLE Skill_Active_DataTable (
 idx INTEGER, Name TEXT, SkillDesc TEXT, FSkillCoolTime TEXT, SkillCoolTime TEXT, MaxSkillLv TEXT,
 LvupAbleId TEXT);
INSERT INTO Skill_Active_DataTable VALUES
 (1, 'Blaze', 'Deals fire damage to all enemies.', '8', '5', '10', '3'),
 (2, 'Night Veil', 'Lowers enemy attack.', '12abc', '-4', ' 6', '1'),
 (3, 'Quick Heal', 'Heals the party.', '+7', '', NULL, '0');

CREATE TABLE Skill_Leader_DataTable (idx INTEGER, Name TEXT, SkillDesc TEXT);
INSERT INTO Skill_Leader_DataTable VALUES
 (1, 'Fire Pact', 'Fire cards deal 1.5x damage.'),
 (2, 'Dark Pact', 'Dark cards gain 20% HP.');
