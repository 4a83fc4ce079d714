-- Home screen, menu bars, notices and attendance: the hero figures by progress and the texts.
ALTER TABLE Resource_Home_Person ADD COLUMN bg TEXT;
ALTER TABLE Resource_Home_Person ADD COLUMN dazo TEXT;
INSERT INTO Resource_Home_Person (idx, bg, dazo) VALUES
 (1, 'HOME_BG_1.png', 'HOME_DAZO_1.ccbi'),
 (2, 'HOME_BG_2.png', 'HOME_DAZO_2.ccbi'),
 (3, 'HOME_BG_3.png', 'HOME_DAZO_3.ccbi');
INSERT INTO CONFIG (idx, name, value) VALUES
 (2102, 'ATTEND_RUNE_NAME', 'Winter rune');
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2101, 'LAB_GAME_ID', 'Game ID'),
 (2102, 'LAB_NICKNAME', 'Name'),
 (2103, 'LAB_CARD_LIBRARY', 'Cards'),
 (2104, 'LAB_USER_GROUP', ' group'),
 (2105, 'LAB_BATTLE_EVENEND_TITLE', 'Event over'),
 (2106, 'LAB_BATTLE_EVENEND_DESC', 'The event of the battle you left has ended.'),
 (2107, 'LAB_LOGIN_NEWMAIL_TITLE', 'New mail'),
 (2108, 'LAB_LOGIN_NEWMAIL_DESC', 'You have new mail in your mailbox.'),
 (2109, 'LAB_NOTICE_NAME', 'Notices'),
 (2110, 'LAB_NOTICE_DESC', 'Today'),
 (2111, 'LAB_ATTEND_REWARD_TITLE', 'Attendance card'),
 (2112, 'LAB_ATTEND_REWARD_COMMENT', 'A reward for every day you come.'),
 (2113, 'LAB_R_NAME', 'Dazo'),
 (2114, 'LAB_EXP_EN', 'EXP'),
 (2116, 'LAB_NAME_FELDIN', 'Feldin'),
 (2117, 'LAB_NAME_CARDIA', 'Cardia');
