-- Demo treatment items on the claims' courses (patients 100 to 159), on both item
-- tables, priced from the standing fee list:
--   last year's processed courses hold what their band needs, completed:
--     band 1 an examination; band 2 also an amalgam filling on LL6; band 3 also a crown on UR6;
--   this year's open courses hold a planned examination and, by patient number:
--     a composite filling on LR6; a root canal and a crown on UL6; two radiographs and a
--     scale and polish; or fluoride varnish given free.
-- Charted items carry their chart graphic (graphic x 100 + material) and their tooth
-- on the claim line's column; typed ones neither.

CREATE TEMPORARY TABLE demo_item_plan (
  kind VARCHAR(4), pick INT, code VARCHAR(10), graphic INT NULL, tooth VARCHAR(2), col VARCHAR(3) NULL,
  qty INT, free INT);
INSERT INTO demo_item_plan VALUES
  ('done', 1, '0101', NULL, '', NULL, 1, 0),
  ('done', 2, '1421', 1001, '36', 'LL6', 1, 0),
  ('done', 3, '2712', 2801, '16', 'UR6', 1, 0),
  ('open', -1, '0101', NULL, '', NULL, 1, 0),
  ('open', 0, '1426', 1002, '46', 'LR6', 1, 0),
  ('open', 1, '1501', 1701, '26', 'UL6', 1, 0),
  ('open', 1, '2712', 2801, '26', 'UL6', 1, 0),
  ('open', 2, '0201', NULL, '', NULL, 2, 0),
  ('open', 2, '1001', NULL, '', NULL, 1, 0),
  ('open', 3, '1811', NULL, '', NULL, 1, 1);

-- Each course with the items its plan gives it, the code's own fee row and the mark of its teeth.
CREATE TEMPORARY TABLE demo_items AS
SELECT h.id AS course, h.`FP17B HeaderIndex` AS form, h.DateCreated AS created,
  IF(h.Processed <> 0, DATE_ADD(h.DateCreated, INTERVAL 20 DAY), NULL) AS done_on,
  IF(h.Processed <> 0, 'X', 'P') AS mark, IF(h.Processed <> 0, 2, 1) AS status,
  p.code, p.graphic, p.tooth, p.col, p.qty, p.free,
  fs.`Dentist Fee` AS unit_fee, fs.`patient Charges` AS unit_charge, fs.ShortCode AS short_code
FROM `Treatment Header` h
  INNER JOIN demo_item_plan p ON (p.kind = 'done' AND h.Processed <> 0 AND MOD(h.Patid, 3) + 1 >= p.pick)
    OR (p.kind = 'open' AND h.Processed = 0 AND (p.pick = -1 OR MOD(h.Patid, 4) = p.pick))
  INNER JOIN FeeScales fs ON fs.id = (SELECT MIN(id) FROM FeeScales WHERE Code = p.code)
WHERE h.Patid BETWEEN 100 AND 159;

INSERT INTO TreatmentNew (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, Processed, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous)
SELECT course, form, graphic, code, IF(tooth = '', '', CONCAT(tooth, mark)), '0', qty, 1, IF(mark = 'X', 1, 0),
  unit_fee * qty, IF(free, 0, unit_charge * qty), unit_fee * qty, unit_charge * qty, free, 0, status, 0, created,
  done_on, short_code, short_code, 0
FROM demo_items ORDER BY course, code;

INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous, UR6, UL6, LL6, LR6)
SELECT course, form, graphic, code, '', '0', qty, 1, IF(mark = 'X', 1, 0),
  unit_fee * qty, IF(free, 0, unit_charge * qty), unit_fee * qty, unit_charge * qty, free, 0, status, created,
  done_on, short_code, short_code, 0,
  IF(col = 'UR6', CONCAT(tooth, mark), NULL), IF(col = 'UL6', CONCAT(tooth, mark), NULL),
  IF(col = 'LL6', CONCAT(tooth, mark), NULL), IF(col = 'LR6', CONCAT(tooth, mark), NULL)
FROM demo_items ORDER BY course, code;

DROP TEMPORARY TABLE demo_items;
DROP TEMPORARY TABLE demo_item_plan;
