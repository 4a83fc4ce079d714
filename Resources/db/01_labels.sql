-- Texts shown to the player, by label key.
CREATE TABLE UI_LABEL (idx INTEGER, name TEXT, value TEXT);
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1, 'LAB_CONNECT_SERVER', 'Connecting to the server...'),
 (2, 'LAB_NETWORK_FAIL_TITLE', 'Network error'),
 (3, 'LAB_ERROR_TO_REQUEST', 'The request failed. Try again?'),
 (4, 'LAB_OK_BTN', 'OK'),
 (5, 'LAB_NONE', 'None'),
 (6, 'LAB_PRE_LIST', 'Previous'),
 (7, 'LAB_NEXT_LIST', 'Next'),
 (8, 'LAB_CARDDROP_TITLE', 'Card drop'),
 (9, 'LAB_GET_SORT', 'Newest'),
 (10, 'LAB_ATTRIBUTE_SORT', 'Attribute'),
 (11, 'LAB_ATTACK_SORT', 'Attack'),
 (12, 'LAB_HP_SORT', 'HP'),
 (13, 'LAB_HEAL_SORT', 'Heal'),
 (14, 'LAB_LEVEL_SORT', 'Level'),
 (15, 'LAB_COST_SORT', 'Cost'),
 (16, 'LAB_RARE_SORT', 'Rarity'),
 (17, 'LAB_TYPE_SORT', 'Type'),
 (18, 'LAB_REG_SORT', 'Registered'),
 (19, 'LAB_PLAY_SORT', 'Last play'),
 (20, 'LAB_LAST_PLAY', 'Last play: '),
 (21, 'LAB_REMAIN_TIME_DAY', ' days ago'),
 (22, 'LAB_REMAIN_TIME_HOUR', ' hours ago'),
 (23, 'LAB_REMAIN_TIME_MIN', ' min ago'),
 (24, 'LAB_FRIEND_HELPER_LIMIT', 'Helper'),
 (25, 'LAB_REMAIN_LABEL', 'ready in '),
 (26, 'LAB_REMAIN_DAY', 'd'),
 (27, 'LAB_REMAIN_HOUR', 'h'),
 (28, 'LAB_REMAIN_MIN', 'm'),
 (29, 'LAB_CHANGE_DATE_TITLE', 'A new day'),
 (30, 'LAB_CHANGE_DATE_DESC', 'The date has changed. Returning to the title.'),
 (31, 'LAB_DATA_UPDATE_LABLE', 'Updating data'),
 (32, 'LAB_DATA_UPDATE_DESC', 'New game data is available.'),
 (33, 'LAB_DATA_UPDATE_TITLE', 'Data update'),
 (34, 'LAB_UPDATE_LIMIT_TITLE', 'Update failed'),
 (35, 'LAB_UPDATE_LIMIT_DESC', 'There is not enough storage for the update.'),
 (36, 'LAB_SCUPDATE_LIMIT_TITLE', 'Story update failed'),
 (37, 'LAB_SCUPDATE_LIMIT_DESC', 'There is not enough storage for the story.'),
 (38, 'LAB_EVENT_AREA_NOTICE1', ':00 to'),
 (39, 'LAB_EVENT_AREA_NOTICE2', ':00'),
 (40, 'LAB_EVENT_AREA_NOTICE3', 'is open!'),
 -- A key equal to a column name must find only its own row.
 (41, 'value', 'Label named value'),
 (42, 'LAB_QUOTE"D', 'Label with a quote');

-- Error texts of the game-service library; 999999999 is the text for codes without a row.
CREATE TABLE ZeltErrorLabel (idx INTEGER, ErrorCode INTEGER, ErrorMsg TEXT);
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (1, 100, 'The session has expired.'),
 (2, 200, 'The purchase was cancelled.'),
 (3, 999999999, 'An unknown error occurred.');

-- Tool tips of the consolidation and evolution screens.
CREATE TABLE CARDCONTIP_LABEL (idx INTEGER, tip_desc TEXT);
INSERT INTO CARDCONTIP_LABEL (idx, tip_desc) VALUES
 (1, 'Cards of the same attribute give more experience.'),
 (2, 'Consolidation costs gold.'),
 (3, 'A great success doubles the experience.');
CREATE TABLE CARDEVOLTIP_LABEL (idx INTEGER, tip_desc TEXT);
INSERT INTO CARDEVOLTIP_LABEL (idx, tip_desc) VALUES
 (1, 'Evolution needs every material card.');

CREATE TABLE CARD_CATEGORY_LABEL (idx INTEGER, value TEXT);
INSERT INTO CARD_CATEGORY_LABEL (idx, value) VALUES
 (1, 'Warrior'),
 (2, 'Mage'),
 (3, 'Healer');
