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
 (3006, 'LAB_FRIEND_TITLE', 'Friends'),
 (3007, 'LAB_MLIST_BTN', 'Mail'),
 (3008, 'LAB_FLIST_BTN', 'Friends'),
 (3009, 'LAB_SEARCH_USER1_BTN', 'Add a'),
 (3010, 'LAB_SEARCH_USER2_BTN', 'friend'),
 (3012, 'LAB_SLASH', '/'),
 (3014, 'LAB_RANK_E', 'Rank '),
 (3015, 'LAB_FRIEND_REMOVE_TITLE', 'Remove friend'),
 (3016, 'LAB_FRIEND_REMOVE_DESC', 'Remove this player from your friends?'),
 (3017, 'LAB_FRIENDNUM_MAXED_TITLE', 'Friend list full'),
 (3018, 'LAB_FRIENDNUM_MAXED_DESC', 'The friend list is full; no request can be sent.'),
 (3019, 'LAB_ERROR', 'Error'),
 (3020, 'LAB_NOT_EXIST_FRIEND_ID', 'No player has this id.'),
 (3021, 'LAB_ERROR_NOT_ENTER_FRIENDID', 'Enter the id of a player.'),
 (3022, 'LAB_ALREADY_FRIEND_ID', 'You are friends already, or asked already.'),
 (3023, 'LAB_FRIENDADD_RESULT_TITLE', 'Request sent'),
 (3024, 'LAB_FRIENDADD_RESULT_DESC', 'Your friend request was sent.'),
 (3025, 'LAB_FRIEND', 'Friend'),
 (3026, 'LAB_NOTFRIEND', 'Player');
