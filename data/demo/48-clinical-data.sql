-- The demo practice's clinical data sets.
-- Its code map covers every code its fee scales charge beyond the standing
-- map: examinations tick the recall examination; periodontal treatment the
-- scale and polish; repairs, orthodontics and other treatment "Other
-- treatment". Dentures need no row: they count by arch.
-- What the dentists entered by hand on every course: best practice prevention
-- offered, and the recall interval (six months for children, twelve for
-- adults); on the open courses also the BPE by sextant, from the course's BPE.
-- What the items and the chart give is derived when the demo is loaded.

INSERT INTO tblclinicalcodemap (Code, MapCode, MapCatCode, `Cat Code`) VALUES
  ('0101', '9317', 'A', 'A'), ('0111', '9317', 'A', 'A'), ('0121', '9317', 'A', 'A'),
  ('1021', '9301', 'A', 'A'),
  ('2714', '9399', 'A', 'A'), ('2723', '9399', 'A', 'A'), ('2751', '9399', 'A', 'A'),
  ('3001', '9399', 'A', 'A'), ('4001', '9399', 'A', 'A');

CREATE TEMPORARY TABLE demo_data_items AS
SELECT h.id AS course, h.`FP17B HeaderIndex` AS form, h.DateCreated AS created, '9173' AS code, 1 AS qty,
  CAST('' AS CHAR(2)) AS tooth, CAST(NULL AS CHAR(5)) AS score,
  'Has Best Practice prevention for better oral health been offered.' AS caption
FROM `Treatment Header` h WHERE h.Patid BETWEEN 100 AND 159
UNION ALL
SELECT h.id, h.`FP17B HeaderIndex`, h.DateCreated, '9172', IF(TIMESTAMPDIFF(YEAR, f.PDOB, h.DateCreated) < 18, 6, 12),
  '', NULL, 'Recall interval'
FROM `Treatment Header` h INNER JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex`
WHERE h.Patid BETWEEN 100 AND 159
UNION ALL
SELECT h.id, h.`FP17B HeaderIndex`, h.DateCreated, '9504', 1, CONCAT('1', s.sextant),
  ELT(s.sextant, h.BPE1, h.BPE2, h.BPE3, h.BPE4, h.BPE5, h.BPE6), 'Basic Perio Examination'
FROM `Treatment Header` h
  INNER JOIN (SELECT 1 AS sextant UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
              UNION ALL SELECT 6) s
WHERE h.Patid BETWEEN 100 AND 159 AND h.Processed = 0
  AND ELT(s.sextant, h.BPE1, h.BPE2, h.BPE3, h.BPE4, h.BPE5, h.BPE6) <> '';

INSERT INTO TreatmentNew (TreatmentCode, Type, DateCreated, qty, `FP17B HeaderIndex`, DummyIndex, `Short Msg`,
  `Code Description`, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, `Full Patient Charges`,
  TeethNotationCount, deciduous, Tooth, AddTst, FreeBees, `On Sheet`)
SELECT code, '0', created, qty, form, course, caption, caption, 0, 0, 0, 0, 1, 0, tooth, score, 0, 0
FROM demo_data_items ORDER BY course, code, tooth;

INSERT INTO Treatment (TreatmentCode, Type, DateCreated, qty, `FP17B HeaderIndex`, DummyIndex, `Short Msg`,
  `Code Description`, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, `Full Patient Charges`,
  TeethNotationCount, deciduous, Tooth, AddTst, FreeBees, `On Sheet`)
SELECT code, '0', created, qty, form, course, caption, caption, 0, 0, 0, 0, 1, 0, tooth, score, 0, 0
FROM demo_data_items ORDER BY course, code, tooth;

DROP TEMPORARY TABLE demo_data_items;
