-- The prior-approval chart's rules, in the order whose letters the notation
-- uses (M, Z, R, E, A, C, BR, BP), and the BPE guide.

INSERT INTO `Charting Dependency Rules` (`Code`, `Description`) VALUES
  ('M', 'Missing tooth'),
  ('Z', 'Tooth to be extracted before the appliance is fitted'),
  ('R', 'Retained root'),
  ('E', 'Tooth to be extracted'),
  ('A', 'Artificial tooth on an existing denture'),
  ('C', 'Crown (existing or proposed)'),
  ('BR', 'Bridge retainer'),
  ('BP', 'Bridge pontic');

INSERT INTO `tblBPE_ScaleCode` (`ScaleCode`, `Desc`) VALUES
  ('0', 'Healthy: no treatment needed'),
  ('1', 'Bleeding on probing: oral hygiene instruction'),
  ('2', 'Calculus or overhang: oral hygiene instruction, scale and remove plaque-retentive factors'),
  ('3', 'Shallow pocket (3.5-5.5 mm): oral hygiene instruction, root surface debridement; full charting of the sextant'),
  ('4', 'Deep pocket (over 5.5 mm): oral hygiene instruction, root surface debridement, full charting; consider referral'),
  ('*', 'Furcation involvement: full charting; consider referral');
