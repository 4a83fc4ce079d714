-- Card kinds. "idx" is the card data index; "CardBookIDNumber" orders the card book.
CREATE TABLE UserCardData (
 idx INTEGER, CardBookIDNumber INTEGER, CardHpTable INTEGER, CardCost INTEGER, Rank INTEGER,
 MaxRank INTEGER, CardAtkTable INTEGER, CardHealTable INTEGER, Attr1 INTEGER, CardType1 INTEGER,
 MaxCardLevel INTEGER, CardExpTable INTEGER, EvolutionMaterial1 INTEGER, EvolutionMaterial2 INTEGER,
 EvolutionMaterial3 INTEGER, EvolutionMaterial4 INTEGER, EvolutionMaterial5 INTEGER,
 EvolutionResultsCardIndex INTEGER, EnhanceBaseExp TEXT, CardBasePrice TEXT, Name TEXT, EName TEXT,
 LeaderSkillIndex INTEGER, ActiveSkillIndex INTEGER, GetInfo TEXT, GetInfoLinkAttr INTEGER,
 GetInfoLinkValue1 INTEGER);
INSERT INTO UserCardData VALUES
 (3, 101, 2, 12, 3, 4, 2, 2, 3, 2, 40, 7, 0, 0, 0, 0, 0, 0, '30', '900', 'Forest Sage', 'Sage', 98, 99,
  'Event reward', 0, 0),
 (1, 1, 1, 5, 1, 3, 1, 1, 1, 1, 30, 7, 2, 4, 0, 0, 0, 5, '12.5', '300.25', 'Flame Knight', 'Knight', 1, 1,
  'Found in area 1', 2, 11),
 (2, 50, 1, 3, 1, 2, 1, 1, 2, 0, 20, 1, 0, 0, 0, 0, 0, 0, '8', '100', 'Sun Sprite', 'Sprite', 0, 0,
  '', 0, 0),
 (4, 100, 3, 7, 2, 3, 3, 3, 4, 3, 35, 1, 0, 0, 0, 0, 0, 0, '20', '450', 'Night Owl', 'Owl', 2, 2,
  'Summon', 1, 0),
 (5, 2, 2, 9, 3, 3, 2, 2, 1, 1, 50, 7, 0, 0, 0, 0, 0, 0, '40', '1500', 'Flame Lord', 'Lord', 1, 1,
  'Evolution', 0, 0);

-- Image files of each card kind (card 4 has none).
CREATE TABLE Resource_card (idx INTEGER, bigSize TEXT, smallSize TEXT, icon TEXT);
INSERT INTO Resource_card VALUES
 (1, 'card_0001_l.png', 'card_0001_s.png', 'icon_0001.png'),
 (2, 'card_0002_l.png', 'card_0002_s.png', 'icon_0002.png'),
 (3, 'card_0003_l.png', 'card_0003_s.png', 'icon_0003.png'),
 (5, 'card_0005_l.png', 'card_0005_s.png', 'icon_0005.png');

-- Attribute icons, by attribute 1 to 5.
CREATE TABLE Resource_card_type (idx INTEGER, large_image TEXT, small_image TEXT);
INSERT INTO Resource_card_type VALUES
 (1, 'attr_fire_l.png', 'attr_fire_s.png'),
 (2, 'attr_light_l.png', 'attr_light_s.png'),
 (3, 'attr_wood_l.png', 'attr_wood_s.png'),
 (4, 'attr_dark_l.png', 'attr_dark_s.png'),
 (5, 'attr_water_l.png', 'attr_water_s.png');

CREATE TABLE Resource_card_rare (idx INTEGER);
CREATE TABLE Resource_card_kind (idx INTEGER);

-- Leader skill values; a later row of the same idx replaces the earlier one.
CREATE TABLE CARD_LEADER_TABLE (idx INTEGER, value INTEGER);
INSERT INTO CARD_LEADER_TABLE VALUES (1, 150), (2, 200), (1, 175);
