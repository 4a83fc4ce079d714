-- The card detail popup and the card book: their texts, the card kinds' kind names, and cards for
-- each kind of link (where the card is got).
INSERT INTO UI_LABEL (idx, name, value) VALUES
 (2201, 'LAB_TITLE_PCD', 'Card details'),
 (2202, 'LAB_SKILL', 'Skill '),
 (2203, 'LAB_LEADERSKILL_GLS', 'Leader skill'),
 (2204, 'LAB_CARD_NUM', 'No.'),
 (2205, 'LAB_RIGHT_BIGBRACKET', ']'),
 (2206, 'LAB_MAX', 'Max Lv.'),
 (2207, 'LAB_PLUS', '+'),
 (2208, 'LAB_LEFT_BRACKET', '('),
 (2209, 'LAB_RIGHT_BRACKET', ')'),
 (2210, 'LAB_SKILL_TURN', 'Turns '),
 (2211, 'LAB_CON_EXP', 'Gives EXP'),
 (2212, 'LAB_REMAIN_MAXEXP', 'EXP to max'),
 (2213, 'LAB_CARD_LINK_TOOLTIP1', 'Finish the tutorial first.'),
 (2214, 'LAB_CARD_LINK_TOOLTIP2', 'Your card box is full.'),
 (2215, 'LAB_CARD_LINK_TOOLTIP3', 'You have not reached that area yet.'),
 (2216, 'LAB_CARD_LINK_TOOLTIP4', 'That special area is not open now.'),
 (2217, 'LAB_CARD_LINK_TOOLTIP5', 'You own no card to evolve from.'),
 (2218, 'LAB_CARD_LINK_TOOLTIP6', 'Got from events only.'),
 (2219, 'LAB_CARD_LINK_TOOLTIP7', 'Not from the battle results.'),
 (2220, 'LAB_CARD_LINK_TOOLTIP8', 'Not from the power-up results.'),
 (2221, 'LAB_CARD_LINK_TOOLTIP9', 'Not from the evolution results.'),
 (2222, 'LAB_CARD_LINK_TOOLTIP10', 'Not from the summon results.'),
 (2223, 'LAB_CARD_LINK_TOOLTIP11', 'Not from the friend summon results.'),
 (2224, 'LAB_CARD_BOOK_TITLE', 'Card book');

-- The kind of each card, by "CardType1".
DROP TABLE IF EXISTS Resource_card_kind;
CREATE TABLE Resource_card_kind (idx INTEGER, kind TEXT);
INSERT INTO Resource_card_kind (idx, kind) VALUES
 (1, 'Warrior'), (2, 'Mage'), (3, 'Beast'), (4, 'Healer');

-- A skill of 10 turns, 5 at its first use.
INSERT INTO Skill_Active_DataTable (idx, Name, SkillDesc, FSkillCoolTime, SkillCoolTime, MaxSkillLv, LvupAbleId) VALUES
 (4, 'Storm Call', 'Strikes one enemy with lightning.', '5', '10', '10', '2');

-- Link types: 0 summon, 1 scenario area (card 7 names area order 1, card 4 names none), 2 special
-- area, 3 none, 4 evolution from card 1, 5 event only.
INSERT INTO UserCardData VALUES
 (6, 3, 1, 6, 5, 5, 1, 1, 2, 2, 30, 7, 0, 0, 0, 0, 0, 0, '15', '500', 'Star Seer', 'Seer', 1, 4,
  'Premium summon', 0, 0),
 (7, 4, 1, 4, 2, 3, 1, 1, 3, 3, 25, 1, 0, 0, 0, 0, 0, 0, '10', '200', 'Gate Hound', 'Hound', 0, 1,
  'Found in chapter 1', 1, 1),
 (8, 5, 1, 8, 4, 4, 1, 1, 5, 4, 40, 7, 0, 0, 0, 0, 0, 0, '25', '800', 'Tide Priest', 'Priest', 2, 0,
  'Unknown', 3, 0),
 (9, 6, 1, 10, 6, 6, 1, 1, 1, 1, 60, 7, 0, 0, 0, 0, 0, 0, '50', '3000', 'Flame Emperor', 'Emperor', 1, 1,
  'Evolve Flame Knight', 4, 1),
 (10, 7, 1, 5, 3, 3, 1, 1, 4, 2, 35, 7, 0, 0, 0, 0, 0, 0, '20', '600', 'Shade Witch', 'Witch', 0, 2,
  'Event rewards', 5, 0),
 (11, 8, 1, 7, 3, 4, 1, 1, 2, 1, 35, 7, 0, 0, 0, 0, 0, 0, '20', '700', 'Dawn Lancer', 'Lancer', 0, 1,
  'Weekly dungeon', 2, 30);

INSERT INTO Resource_card VALUES
 (6, 'card_0006_l.png', 'card_0006_s.png', 'icon_0006.png'),
 (7, 'card_0007_l.png', 'card_0007_s.png', 'icon_0007.png'),
 (8, 'card_0008_l.png', 'card_0008_s.png', 'icon_0008.png'),
 (9, 'card_0009_l.png', 'card_0009_s.png', 'icon_0009.png'),
 (10, 'card_0010_l.png', 'card_0010_s.png', 'icon_0010.png'),
 (11, 'card_0011_l.png', 'card_0011_s.png', 'icon_0011.png');

-- Level values of the new cards, by card index.
INSERT INTO CardHPTable VALUES (5, 300, 330, 360, 390, 420), (6, 250, 270, 290, 310, 330),
 (7, 120, 130, 140, 150, 160), (8, 180, 190, 200, 210, 220), (9, 400, 440, 480, 520, 560),
 (10, 160, 170, 180, 190, 200), (11, 210, 220, 230, 240, 250);
INSERT INTO CardATKTable VALUES (5, 90, 99, 108, 117, 126), (6, 70, 77, 84, 91, 98),
 (7, 55, 60, 65, 70, 75), (8, 40, 44, 48, 52, 56), (9, 150, 165, 180, 195, 210),
 (10, 65, 70, 75, 80, 85), (11, 85, 90, 95, 100, 105);
INSERT INTO CardHealTable VALUES (5, 25, 27, 29, 31, 33), (6, 35, 38, 41, 44, 47),
 (7, 15, 16, 17, 18, 19), (8, 60, 66, 72, 78, 84), (9, 30, 33, 36, 39, 42),
 (10, 28, 30, 32, 34, 36), (11, 22, 24, 26, 28, 30);
