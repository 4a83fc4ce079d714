-- Account transfer, age check, option and extras screens.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2501, 'LAB_MIGRATION_SUCCESS', 'Your account has been moved to this device.'),
 (2502, 'LAB_BACK_BTN', 'Back'),
 (2503, 'LAB_NICKNAME_SEO', 'Game id'),
 (2504, 'LAB_BGSOUND', 'Music'),
 (2505, 'LAB_EFSOUND', 'Sound effects'),
 (2506, 'LAB_MESSAGE_SEO', 'Notifications'),
 (2507, 'LAB_ALARM_SEO', 'Event alarms'),
 (2508, 'LAB_PUSH_SEO', 'Push messages'),
 (2509, 'LAB_TITLE_SEO', 'Options'),
 (2510, 'LAB_GAMEINFO', 'Game information'),
 (2511, 'LAB_GAMEVERSION', 'Data version'),
 (2512, 'LAB_GAMEQA', 'Contact us'),
 (2513, 'LAB_COUPON', 'Coupons'),
 (2514, 'LAB_SHARE_GAME_ID', 'Play with me! My game id is %s.'),
 (2515, 'LAB_ETC_NAME', 'Extras'),
 (2516, 'LAB_POPUP_NOT_DEFINED', 'This is not available yet.'),
 (2517, 'LAB_POPUP_ZIVEDU', 'Zivedu will join you later.');
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (2501, 7004, 'The transfer id or password is wrong (%d).'),
 (2502, 7005, 'The transfer could not be finished (100% of %d).');
