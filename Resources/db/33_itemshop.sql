-- The item shop: its prices, the card-slot limit, and the texts of its screens, lists and popups.
INSERT INTO CONFIG (idx, name, value) VALUES
 (3301, 'STAMINA_FULL_VOZ', '5'),
 (3302, 'CARD_SLOT_ADD_VOZ', '5'),
 (3303, 'MAXIMUM_ACCOUNT_CARD_SLOT', '200'),
 (3304, 'CARD_SLOT_ADD_VALUE', '5');
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (3301, 'LAB_SHOP_BTN', 'Shop'),
 (3302, 'LAB_NEED_VOZ', 'Costs '),
 (3305, 'LAB_FIRST_BUY', '(first purchase)'),
 (3306, 'LAB_RECENT_CARD_SLOT', 'Card slots '),
 (3307, 'LAB_FIRST_NOTE', 'Only for your first purchase'),
 (3308, 'LAB_VIP_NOTE', 'Daily Voz for 30 days'),
 (3309, 'LAB_BATTLE_FIRST_NOTE', 'First purchase only'),
 (3310, 'LAB_BATTLE_VIP_NOTE', '30 days of daily Voz'),
 (3311, 'LAB_TITLE_BUYRUA', 'Voz bought'),
 (3312, 'LAB_CONTENTS_BUYRUA', 'The Voz was added to your account.'),
 (3313, 'LAB_TITLE_CANCELBUYRUA', 'Purchase cancelled'),
 (3314, 'LAB_CONTENTS_CANCELBUYRUA', 'The purchase was cancelled.'),
 (3315, 'LAB_GUESTLOGIN_PER_TITLE', 'Sign in first'),
 (3316, 'LAB_GUESTLOGIN_PER_DESC', 'Guests cannot buy Voz.'),
 (3317, 'LAB_PURCHARGE_FAIL_TITLE', 'Purchase failed'),
 (3318, 'LAB_PURCHARGE_FAIL_DESC', 'The purchase did not go through. Nothing was charged.'),
 (3320, 'LAB_CONTENTS_NEEDRUA', 'You need more Voz. Buy some in the Voz tab.'),
 (3321, 'LAB_STAMINA_NOCHARGE_TITLE', 'Stamina full'),
 (3322, 'LAB_STAMINA_NOCHARGE', 'Your stamina is already full.'),
 (3323, 'LAB_FULL_STAMINA_TITLE', 'Stamina refilled'),
 (3324, 'LAB_FULL_STAMINA', 'Your stamina is full again.'),
 (3325, 'LAB_CARDSLOT_NOADD_TITLE', 'No more slots'),
 (3326, 'LAB_CARDSLOT_NOADD', 'You have the most card slots an account can have.'),
 (3327, 'LAB_CARDSLOT_ADD_TITLE', 'Slots added'),
 (3328, 'LAB_CARDSLOT_ADD', 'Your card box has more room now.');
-- Shared with the battle's continue question.
