-- Battle result screen: the rune frames, the friend-point cap, the first-clear reward and the texts.
ALTER TABLE Resource_rune ADD COLUMN image TEXT;
INSERT INTO Resource_rune (idx, image) VALUES
 (1, 'rune_1.png'), (2, 'rune_2.png'), (3, 'rune_3.png'), (4, 'rune_4.png'), (5, 'rune_5.png');

-- Rank 7 has neither a deck-cost nor a stamina row: its rank-up raises the friend slots.
INSERT INTO Character_Friend_Table VALUES (7, 2, 2);

INSERT INTO CONFIG (idx, name, value) VALUES
 (1701, 'MAX_FPOINT', '1000'),
 (1702, 'FIRSTCLEAR_GETRUA', '5');

INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1701, 'LAB_NORUNE', 'No runes this time'),
 (1702, 'LAB_FPOINT_LIMIT', 'You hold the most friend points you can.'),
 (1703, 'LAB_NEED_EXP', 'Next rank in'),
 (1704, 'LAB_GET', ' gained'),
 (1705, 'LAB_RECENT', 'Now: '),
 (1706, 'LAB_REQUEST_ADDFRIEND', 'Send this player a friend request?'),
 (1707, 'LAB_YES_BTN', 'Yes'),
 (1708, 'LAB_NO_BTN', 'No'),
 (1709, 'LAB_HELPER_FRIEND', 'Your friend helped you'),
 (1710, 'LAB_HELPER_USER', 'A player helped you'),
 (1711, 'LAB_COST_UP', 'Deck cost +'),
 (1712, 'LAB_STAMINA_UP', 'Stamina +'),
 (1713, 'LAB_FRIENDNUM_UP', 'Friend slots +'),
 (1714, 'LAB_COST_MAX', 'Deck cost now '),
 (1715, 'LAB_STAMINA_MAX', 'Stamina now '),
 (1716, 'LAB_FRIENDNUM_MAX', 'Friend slots now '),
 (1717, 'LAB_UP', ' up'),
 (1718, 'LAB_FIRSTCLEAR', 'First clear!'),
 (1719, 'LAB_BONUS_E', 'Bonus'),
 (1720, 'LAB_UNIT_GET', ' received');
