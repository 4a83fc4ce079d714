-- The summons: the texts of the summon menu, both summon screens, their result screens and the
-- friend-point popup (the rune marks of the card ranks are the result screen's rows).
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2901, 'LAB_SUMMON', 'Summon'),
 (2902, 'LAB_TITLE_SSP', 'Premium summon'),
 (2903, 'LAB_PSUMMON_DESC', 'Summon one card for Voz.'),
 (2904, 'LAB_FPOINT_SUMMON', 'Friend-point summon'),
 (2905, 'LAB_FSUMMON_DESC', 'Summon one card for friend points.'),
 (2906, 'LAB_SUMMON_RESULT', 'Summoned'),
 (2908, 'LAB_POINT', ' points'),
 (2910, 'LAB_SUMMON_AVA', ' possible'),
 (2911, 'LAB_FPOINTGET_TITLE', 'Friend points'),
 (2912, 'LAB_FPOINT_GET', 'Collected'),
 (2913, 'LAB_FPOINT_HAVE', 'Held'),
 (2914, 'LAB_FPOINT_STATE1', 'You can summon %1% times with friend points.'),
 (2915, 'LAB_FPOINT_STATE2', '%1% more points for a friend-point summon.');
