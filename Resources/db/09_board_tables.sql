-- Chain tables of the puzzle board: score multipliers by chain count and burn times by chain number.
ALTER TABLE ChainMultiple ADD COLUMN chainmultiple TEXT;
INSERT INTO ChainMultiple (idx, chainmultiple) VALUES (1, '1.2'), (2, '1.5'), (3, '2.0');
ALTER TABLE ChainExistTime ADD COLUMN existtime TEXT;
INSERT INTO ChainExistTime (idx, existtime) VALUES (1, '0.9'), (2, '0.8'), (3, '0.7');
