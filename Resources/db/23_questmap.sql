-- The quest map: the texts of the deck panel and the battle start.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2301, 'LAB_FINAL_DECK', 'Your party'),
 (2303, 'LAB_HELPER_LEADERSKILL', 'Helper leader skill'),
 (2304, 'LAB_HELPER_LSKILL_NO', 'Only a friend lends a leader skill.');
