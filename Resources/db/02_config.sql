-- Tunable values, all stored as text; each reader converts its own value.
CREATE TABLE CONFIG (idx INTEGER, name TEXT, value TEXT);
INSERT INTO CONFIG (idx, name, value) VALUES
 (1, 'BOLD_FONT', 'fonts/bold.ttf'),
 (2, 'TOUCH_SCROLL_DISTANCE', '20'),
 (3, 'TOUCH_DRAG_DISTANCE', '40'),
 (4, 'MAX_SCENARIO_NUM', '10'),
 (5, 'PSUMMON_NEEDRUA', '5'),
 (6, 'FSUMMON_NEEDPOINT', '200'),
 (7, 'STAMINA_REGEN_TIME', '300'),
 (8, 'MAX_VOZ_POINT', '99999'),
 (9, 'MAX_GOLD_POINT', '999999999'),
 (10, 'PUZ_ENTIRE_TIMER_SECOND', '4.5'),
 (11, 'DAMAGE_CV_CON_VALUE', '0.25'),
 (12, 'NOW_VER_MAX_CARDBOOKIDNUMBER', '100'),
 (13, 'TUTO_SAREA_INDEX_1', '1101');
