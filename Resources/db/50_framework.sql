-- Error texts with format directives, shown by the error popup with the code filled in.
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (10, 301, 'Sign-in failed (code %1%).'),
 (11, 302, 'Payment error %d, please retry.'),
 (12, 303, 'Codes %1% and %2% do not match.'),
 (13, 304, 'No directive here.'),
 (14, 305, 'Broken 100%');
