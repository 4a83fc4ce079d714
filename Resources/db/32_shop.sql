-- Voz purchases: the texts of the purchase manager's popups and prices.
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (3201, 'LAB_CASH_VALUE', 'Price '),
 (3202, 'LAB_CASH_UNIT_KR', 'JPY '),
 (3203, 'LAB_CS_BUY_TITLE', 'Purchase complete'),
 (3204, 'LAB_CS_BUY_DESC', 'The Voz have been added.'),
 (3205, 'LAB_PURCHARGE_FAILINFO_TITLE', 'Purchase not completed'),
 (3206, 'LAB_PURCHARGE_FAILINFO_DESC', 'The purchase could not be confirmed. It will be checked again later.');

-- Payment-library errors the purchase road shows; 4999 is left without a row on purpose.
INSERT INTO ZeltErrorLabel (idx, ErrorCode, ErrorMsg) VALUES
 (3201, 17213, 'This item cannot be bought now (%d).'),
 (3202, 4001, 'The age check failed (%d).'),
 (3203, 4002, 'The payment could not be completed (%d).'),
 (3204, 4003, 'The unfinished purchase could not be restored (%d).');
