-- Start-up texts: the retry popup after an unreadable configuration answer.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (1801, 'LAB_NETWORK_RELOGIN_DESC', 'The connection was lost. Please start again.');
