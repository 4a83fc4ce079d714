-- The card menu and the card box full popup.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2701, 'LAB_CARD', 'Cards'),
 (2702, 'LAB_TITLE_SCO', 'Decks'),
 (2703, 'LAB_TITLE_SCC', 'Consolidate'),
 (2704, 'LAB_TITLE_SCE', 'Evolve'),
 (2705, 'LAB_TITLE_SCSE', 'Sell'),
 (2707, 'LAB_NETWORK_FAIL_DESC', 'Could not reach the server. Check the connection.');

-- The sell screen.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2720, 'LAB_SELL_CARD_SCSE', 'Cards to sell'),
 (2721, 'LAB_GETMONEY_SCSE', 'Gold gained'),
 (2722, 'LAB_REWARD_MAX_TITLE', 'Gold limit'),
 (2723, 'LAB_REWARD_MAX_DESC', 'This sale would take your gold above the limit.'),
 (2724, 'LAB_ALARM_RARETITLE', 'Rare cards'),
 (2725, 'LAB_ALARM_RAREDESC', 'Rare cards are among those to sell. Sell them?'),
 (2726, 'LAB_SELL_SUCCESS_TITLE', 'Sold'),
 (2727, 'LAB_SELL_SUCCESS', 'The cards were sold.'),
 (2728, 'LAB_CARD_OPTION_ON', 'Materials hidden'),
 (2729, 'LAB_CARD_OPTION_OFF', 'Materials shown');

-- Card kinds to sell and to filter: two materials (types 7 and 8) and a plain card with a sell
-- factor of 1.5.
INSERT INTO UserCardData VALUES
 (71, 171, 1, 1, 1, 1, 1, 1, 2, 7, 10, 1, 0, 0, 0, 0, 0, 0, '50', '1.5', 'Spark Stone', 'Stone', 0, 0, '', 0, 0),
 (72, 172, 1, 1, 1, 1, 1, 1, 3, 8, 10, 1, 0, 0, 0, 0, 0, 0, '50', '1.5', 'Evolve Leaf', 'Leaf', 0, 0, '', 0, 0),
 (73, 173, 1, 2, 1, 2, 1, 1, 5, 1, 20, 1, 0, 0, 0, 0, 0, 0, '10', '1.5', 'Brook Imp', 'Imp', 0, 0, '', 0, 0);

-- Deck organisation and the recommended deck.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2740, 'LAB_POPUP_LEADER', 'The leader cannot be removed.'),
 (2741, 'LAB_COSTOVER_TITLE', 'Cost over'),
 (2742, 'LAB_COSTOVER', 'This deck costs more than the limit.'),
 (2743, 'LAB_RESET_SCO', 'Reset'),
 (2744, 'LAB_RECOMMEND_SCO', 'Recommend'),
 (2745, 'LAB_NO_ORGA_TITLE', 'No recommendation'),
 (2746, 'LAB_NO_ORGA_DESC', 'No better deck can be built.');

INSERT INTO CONFIG (idx, name, value) VALUES
 (2701, 'CARD_COST_VALUE', '1.5');
