-- Per hero level (idx = level): one column per hero, Dazo first.
CREATE TABLE Character_Exp_Table (idx INTEGER, LARKEXP INTEGER, ZIVEDUEXP INTEGER);
INSERT INTO Character_Exp_Table VALUES (1, 10, 12), (2, 30, 36), (3, 70, 80), (4, 130, 150), (5, 210, 240);
CREATE TABLE Character_Friend_Table (idx INTEGER, DazoFriend INTEGER, ZiveduFriend INTEGER);
INSERT INTO Character_Friend_Table VALUES (1, 10, 8), (2, 1, 2), (3, 1, 1), (4, 2, 1), (5, 1, 3);
-- Stamina increase per level; the maximum stamina is the sum up to the level (rows kept out of order).
CREATE TABLE Character_Stamina_Table (idx INTEGER, DazoStamina INTEGER, ZiveduStamina INTEGER);
INSERT INTO Character_Stamina_Table VALUES (3, 1, 2), (1, 20, 18), (2, 1, 1), (5, 2, 2), (4, 1, 0);
CREATE TABLE Character_Cost_Table (idx INTEGER, DazoCost INTEGER, DazoBonusCostToZivedu INTEGER,
 ZiveduCost INTEGER, ZiveduBonusCostToDazo INTEGER);
INSERT INTO Character_Cost_Table VALUES (1, 20, 2, 18, 3), (2, 22, 2, 20, 3), (3, 24, 3, 22, 4);
