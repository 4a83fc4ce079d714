-- The card menu and the card box full popup.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2701, 'LAB_CARD', 'Cards'),
 (2702, 'LAB_TITLE_SCO', 'Decks'),
 (2703, 'LAB_TITLE_SCC', 'Consolidate'),
 (2704, 'LAB_TITLE_SCE', 'Evolve'),
 (2705, 'LAB_TITLE_SCSE', 'Sell'),
 (2706, 'LAB_CARD_BOOK_TITLE', 'Card Book'),
 (2707, 'LAB_NETWORK_FAIL_DESC', 'Could not reach the server. Check the connection.');
