-- Mailbox, invite rewards and postcards: the event summon, the special invite tiers and the texts.
ALTER TABLE Resource_event_summon ADD COLUMN ui_label TEXT;
INSERT INTO Resource_event_summon (idx, ui_label) VALUES
 (0, 'EVENT_SUMMON_DEFAULT_NAME'),
 (1, 'EVENT_SUMMON_WINTER_NAME');
ALTER TABLE Special_invite_reward ADD COLUMN level TEXT;
ALTER TABLE Special_invite_reward ADD COLUMN voz TEXT;
INSERT INTO Special_invite_reward (idx, level, voz) VALUES
 (1, '5', '10'), (2, '10', '20'), (3, '15', '30'), (4, '20', '40'),
 (5, '30', '50'), (6, '40', '60'), (7, '50', '80'), (8, '60', '100');
INSERT INTO CONFIG (idx, name, value) VALUES
 (3101, 'EVENT_SUMMON_DEFAULT_NAME', 'Event summon'),
 (3102, 'EVENT_SUMMON_WINTER_NAME', 'Winter summon card');
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (3101, 'LAB_ADDFRIEND_MAIL', 'wants to be your friend'),
 (3102, 'LAB_VOZ', 'Voz'),
 (3103, 'LAB_GOLD_MAIL_REWARD', 'Gold'),
 (3104, 'LAB_FPOINT', 'Friend points'),
 (3105, 'LAB_ADD_CARDSLOT_BTN', 'Card slots'),
 (3106, 'LAB_STAMINA_FULL_BTN', 'Stamina'),
 (3107, 'LAB_REWARD_SUCCESS_TITLE', 'Gift received'),
 (3108, 'LAB_REWARD_SUCCESS', 'The gift is yours.'),
 (3109, 'LAB_REWARD_FAIL_TITLE', 'Gift not received'),
 (3110, 'LAB_REWARD_FAIL', 'This gift was received already.'),
 (3111, 'LAB_REWARD_LIMIT', 'You cannot hold more of this gift now.'),
 (3112, 'LAB_MORE_MESSAGE_TITLE', 'Mail gone'),
 (3113, 'LAB_MORE_MESSAGE_DESC', 'This mail is no longer there.'),
 (3114, 'LAB_MORE_FRIEND_TITLE', 'Request gone'),
 (3115, 'LAB_MORE_FRIEND_DESC', 'This friend request is no longer there.'),
 (3117, 'LAB_SHARE_POSTCARD', 'A postcard from my journey'),
 (3118, 'LAB_SHARE_URL', 'https://example.invalid/postcard'),
 (3119, 'LAB_NINVITE_REWARD_TITLE', 'Invite rewards'),
 (3120, 'LAB_NINVITE_REWARD_DESC', 'Each invited friend brings a reward.'),
 (3121, 'LAB_SINVITE_REWARD_TITLE', 'Special rewards'),
 (3122, 'LAB_SINVITE_REWARD_DESC', 'Invited friends who reach a rank bring Voz.'),
 (3124, 'LAB_PERSON_KIND', ' friends'),
 (3125, 'LAB_INVITE_SKK', 'invited'),
 (3126, 'LAB_NUMBERUNIT', 'x'),
 (3127, 'LAB_WINTER_RUNE', 'Winter rune');
