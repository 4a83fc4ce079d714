-- Friends and battle helpers: order names, friend points, and the texts of the friend screens.
ALTER TABLE Sort_Friend_Info ADD COLUMN Name TEXT;
INSERT INTO Sort_Friend_Info (idx, Name) VALUES
 (1, 'By registration'),
 (2, 'By attribute'),
 (3, 'By attack'),
 (4, 'By HP'),
 (5, 'By heal'),
 (6, 'By level'),
 (7, 'By cost'),
 (8, 'By last play'),
 (9, 'By type');
INSERT INTO CONFIG (idx, name, value) VALUES
 (3001, 'FPOINT_FRINED', '10'),
 (3002, 'FPOINT_USER', '5');
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (3001, 'LAB_FRIENDNUM_MAX_TITLE', 'Friend list full'),
 (3002, 'LAB_FRIENDNUM_MAX_DESC', 'Your friend list is full. Remove a friend to make room.'),
 (3003, 'LAB_NETWORK_RELOGIN_DESC', 'The connection was lost. Try again?'),
 (3004, 'LAB_LEVEL_E', 'Lv.'),
 (3005, 'LAB_MAX_LEVEL', 'MAX');
