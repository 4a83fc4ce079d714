-- The card list frame: the texts of the header and the small cards, the frame pictures by rarity,
-- the names of the nine orders and the rarity marks.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2601, 'LAB_LEVEL_E', 'Lv.'),
 (2602, 'LAB_MAX_LEVEL', 'MAX'),
 (2603, 'LAB_HP', 'HP'),
 (2604, 'LAB_HEAL', 'Heal'),
 (2605, 'LAB_CARD_COST', 'Cost'),
 (2606, 'LAB_RARE_INDEX', 'Rarity'),
 (2607, 'LAB_ATTACK', 'Attack'),
 (2608, 'LAB_NO_MATERIAL', 'No material'),
 (2609, 'LAB_STATE_USE', 'In deck'),
 (2610, 'LAB_STATE_EVOLB', 'Evolving'),
 (2611, 'LAB_STATE_CONB', 'Powering up'),
 (2612, 'LAB_STATE_MATERIAL', 'Material'),
 (2613, 'LAB_STATE_SELL', 'To sell'),
 (2614, 'LAB_STATE_LIKE', 'Favourite'),
 (2615, 'LAB_STATE_EVOL', 'Can evolve'),
 (2616, 'LAB_EVOL_MATE_LESS', 'Materials missing'),
 (2617, 'LAB_EVOL_MONEY_LESS', 'Gold missing'),
 (2618, 'LAB_EVOL_LEVEL_LESS', 'Level too low'),
 (2619, 'LAB_STATE_CONS', 'Can power up'),
 (2620, 'LAB_STATE_SKILLCONS', 'Skill up'),
 (2621, 'LAB_STATE_COST', 'Cost over'),
 (2622, 'LAB_NO_SELL', 'Cannot sell');

INSERT INTO CONFIG (idx, name, value) VALUES
 (2601, 'SRARE_CARD_FRAME', 'CARD_FRAME_SR.png'),
 (2602, 'RARE_CARD_FRAME', 'CARD_FRAME_R.png'),
 (2603, 'NORMAL_CARD_FRAME', 'CARD_FRAME_N.png');

-- The name of each order (row = the order's number) shown in the header.
DROP TABLE IF EXISTS Sort_Card_Info;
CREATE TABLE Sort_Card_Info (idx INTEGER, name TEXT);
INSERT INTO Sort_Card_Info (idx, name) VALUES
 (1, 'By newest'), (2, 'By attribute'), (3, 'By attack'), (4, 'By HP'), (5, 'By heal'),
 (6, 'By level'), (7, 'By cost'), (8, 'By rarity'), (9, 'By type');

-- Frame names in the rarity-mark atlas, by rarity: the mark and the mark of a kind's top rarity.
DROP TABLE IF EXISTS Resource_card_rare;
CREATE TABLE Resource_card_rare (idx INTEGER, image TEXT, max TEXT);
INSERT INTO Resource_card_rare (idx, image, max) VALUES
 (1, 'CARD_RARE_1.png', 'CARD_MAXRARE_1.png'),
 (2, 'CARD_RARE_2.png', 'CARD_MAXRARE_2.png'),
 (3, 'CARD_RARE_3.png', 'CARD_MAXRARE_3.png'),
 (4, 'CARD_RARE_4.png', 'CARD_MAXRARE_4.png'),
 (5, 'CARD_RARE_5.png', 'CARD_MAXRARE_5.png');
