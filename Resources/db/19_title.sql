-- Title texts: sign-in errors, account states, the battle resume.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1901, 'LAB_ZELT_NOTICE', 'Notice'),
 (1902, 'LAB_BAN_USER', 'This account cannot be used.'),
 (1903, 'LAB_ERROR_ALREADY_MIGRATION', 'This account was moved to another device.'),
 (1904, 'LAB_CLOSE', 'Close'),
 (1905, 'LAB_SECESSION_START_TITLE', 'Withdrawal'),
 (1906, 'LAB_SECESSION_START_DESC', 'The withdrawal of this account has started.'),
 (1907, 'LAB_SECESSION_BACK_TITLE', 'Withdrawal'),
 (1908, 'LAB_SECESSION_BACK_DESC', 'Cancel the withdrawal and keep playing?'),
 (1909, 'LAB_SECESSION_END_TITLE', 'Withdrawn'),
 (1910, 'LAB_SECESSION_END_DESC', 'This account has been withdrawn.'),
 (1911, 'LAB_SANCTION_TITLE', 'Account suspended'),
 (1912, 'LAB_SANCTION_DESC', 'This account is suspended.'),
 (1913, 'LAB_SECESSION_CANCEL_TITLE', 'Welcome back'),
 (1914, 'LAB_SECESSION_CANCEL_DESC', 'The withdrawal was cancelled.'),
 (1915, 'LAB_BATTLE_RETRY_TITLE', 'Unfinished battle'),
 (1916, 'LAB_BATTLE_RETRY_DESC', 'Resume the battle you left?');
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (1901, 55, 'Sign-in failed (%d).');
