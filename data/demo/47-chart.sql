-- The demo practice's charts, on the claims' courses of patients 100 to 159:
--   every charted item stands on its tooth (planned, or completed last year);
--   notes the dentists made beside them: root fillings and crowns found at last
--   year's examination, tooth movements, a fracture, a lesion to treat, a
--   dressing placed, a reason and watch notes;
--   children under 12 keep their second molars marked as coming through;
--   each open course has its BPE, some also a periodontal examination;
--   the practice's own password (for removing a whole chart) is "admin".
-- More charted items: children under 12 have a fissure sealant (done last year,
-- another planned now), a filling planned on a milk molar and a milk tooth taken out;
-- adults with a root canal planned have had a filling done and a wisdom tooth
-- to come out.

CREATE TEMPORARY TABLE demo_chart_plan (
  child INT, done INT, col VARCHAR(3), tooth VARCHAR(2), graphic INT, code VARCHAR(10), mark VARCHAR(1));
INSERT INTO demo_chart_plan VALUES
  (1, 1, 'LL6', '36', 1601, '1801', 'X'), (1, 0, 'UR6', '16', 1601, '1801', 'P'),
  (1, 0, 'LR5', '85', 1001, '1431', 'P'), (1, 0, 'LL4', '74', 1801, '2101', 'X'),
  (0, 0, 'LR7', '47', 1102, '1426', 'X'), (0, 0, 'UR8', '18', 1801, '2101', 'P');
CREATE TEMPORARY TABLE demo_chart_items AS
SELECT h.id AS course, h.`FP17B HeaderIndex` AS form, h.DateCreated AS created, p.col, p.tooth, p.graphic, p.code,
  p.mark, IF(p.mark = 'X', 2, 1) AS status, fs.`Dentist Fee` AS unit_fee, fs.`patient Charges` AS unit_charge,
  fs.ShortCode AS short_code
FROM `Treatment Header` h
  INNER JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex`
  INNER JOIN demo_chart_plan p ON p.done = IF(h.Processed <> 0, 1, 0)
    AND p.child = IF(TIMESTAMPDIFF(YEAR, f.PDOB, h.DateCreated) < 12, 1, 0)
  INNER JOIN FeeScales fs ON fs.id = (SELECT MIN(id) FROM FeeScales WHERE Code = p.code)
WHERE h.Patid BETWEEN 100 AND 159 AND (p.child = 1 OR MOD(h.Patid, 4) = 1);

INSERT INTO TreatmentNew (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, Processed, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous)
SELECT course, form, graphic, code, CONCAT(tooth, mark), '0', 1, 1, IF(mark = 'X', 1, 0), unit_fee, unit_charge,
  unit_fee, unit_charge, 0, 0, status, 0, created, IF(mark = 'X', created, NULL), short_code, short_code,
  IF(LEFT(tooth, 1) > '4', -1, 0)
FROM demo_chart_items ORDER BY course, code, tooth;

INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous, UR6, LL6, LR5, LL4, LR7, UR8)
SELECT course, MAX(form), graphic, code, '', '0', COUNT(*), COUNT(*), SUM(mark = 'X'), MAX(unit_fee) * COUNT(*),
  MAX(unit_charge) * COUNT(*), MAX(unit_fee) * COUNT(*), MAX(unit_charge) * COUNT(*), 0, 0, MIN(status),
  MAX(created), IF(MIN(mark) = 'X', MAX(created), NULL), MAX(short_code), MAX(short_code),
  MAX(IF(LEFT(tooth, 1) > '4', -1, 0)),
  MAX(IF(col = 'UR6', CONCAT(tooth, mark), NULL)), MAX(IF(col = 'LL6', CONCAT(tooth, mark), NULL)),
  MAX(IF(col = 'LR5', CONCAT(tooth, mark), NULL)), MAX(IF(col = 'LL4', CONCAT(tooth, mark), NULL)),
  MAX(IF(col = 'LR7', CONCAT(tooth, mark), NULL)), MAX(IF(col = 'UR8', CONCAT(tooth, mark), NULL))
FROM demo_chart_items GROUP BY course, code, graphic ORDER BY course, code;
DROP TEMPORARY TABLE demo_chart_items;
DROP TEMPORARY TABLE demo_chart_plan;

INSERT INTO ChartTreatment (TreatmentHdrIndex, FP17Index, Tooth, ChartIndex, NHSCode, PriCode, Completed,
  SurfaceInfo, theDateCreated)
SELECT t.DummyIndex, t.`FP17B HeaderIndex`,
  CONCAT(ELT(MOD(LEFT(t.Tooth, 1) - 1, 4) + 1, 'UR', 'UL', 'LL', 'LR'), MID(t.Tooth, 2, 1)),
  t.graphicidx, t.TreatmentCode, '-1', IF(RIGHT(t.Tooth, 1) = 'X', 1, 0),
  ELT(t.graphicidx DIV 100 - 9, 'Occlusal', 'Mesial/Occlusal'), t.DateCreated
FROM TreatmentNew t
  INNER JOIN `Treatment Header` h ON h.id = t.DummyIndex
WHERE t.graphicidx > 0 AND t.Tooth <> '' AND h.Patid BETWEEN 100 AND 159;

-- Notes without a fee: (which courses, patient number mod 5, tooth, graphic, completed, text).
CREATE TEMPORARY TABLE demo_chart_notes (
  done INT, pick INT, tooth VARCHAR(3), graphic INT, completed INT, note VARCHAR(255));
INSERT INTO demo_chart_notes VALUES
  (1, 0, 'UR7', 35, 1, NULL), (1, 0, 'UR7', 36, 1, NULL), (1, 1, 'LR8', 44, 1, NULL),
  (1, 2, 'UL2', 39, 1, NULL), (1, 3, 'LL5', 41, 1, NULL), (1, 4, 'UR1', 33, 1, NULL),
  (1, 1, 'UL7', 36, 1, NULL), (1, 2, 'LR4', 35, 1, NULL),
  (0, 0, 'UL6', 37, 0, NULL), (0, 1, 'UL6', 24, 1, NULL), (0, 2, 'LL2', 38, 0, NULL),
  (0, 3, 'LL7', 43, 0, 'Early caries distal: look again in six months'),
  (0, 4, 'UR4', 81, 0, 'Sensitive to cold since the spring');
INSERT INTO ChartTreatment (TreatmentHdrIndex, FP17Index, Tooth, ChartIndex, NHSCode, PriCode, Completed,
  theDateCreated, Reason, WatchNotes)
SELECT h.id, h.`FP17B HeaderIndex`, n.tooth, n.graphic * 100 + 1, '-1', '-1', n.completed, h.DateCreated,
  IF(n.graphic = 81, n.note, NULL), IF(n.graphic = 43, n.note, NULL)
FROM `Treatment Header` h
  INNER JOIN demo_chart_notes n ON n.done = IF(h.Processed <> 0, 1, 0) AND n.pick = MOD(h.Patid, 5)
WHERE h.Patid BETWEEN 100 AND 159;
DROP TEMPORARY TABLE demo_chart_notes;

-- Second molars coming through on the children's open courses.
UPDATE `Treatment Header` h INNER JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex`
SET h.UR7LBL = '7SU', h.UL7LBL = '7SU', h.LL7LBL = '7S1', h.LR7LBL = '7S2'
WHERE h.Processed = 0 AND h.Patid BETWEEN 100 AND 159
  AND TIMESTAMPDIFF(YEAR, f.PDOB, h.DateCreated) < 12;

-- The BPE of every open course, on the course and on its BPE row.
UPDATE `Treatment Header` SET BPE1 = ELT(MOD(Patid, 3) + 1, '1', '2', '0'), BPE2 = '1',
  BPE3 = ELT(MOD(Patid, 4) + 1, '2', '1', '3', '0'), BPE4 = ELT(MOD(Patid, 5) + 1, '2', '3', '1', '4', '*'),
  BPE5 = '1', BPE6 = ELT(MOD(Patid, 2) + 1, '2', '0')
WHERE Processed = 0 AND Patid BETWEEN 100 AND 159;
INSERT INTO tblPerio (TntHdrIdx, ChartIndex, Type, Patid, Sector1, Sector2, Sector3, Sector4, Sector5, Sector6,
  theDateCreated)
SELECT id, id, 'BPE', Patid, BPE1, BPE2, BPE3, BPE4, BPE5, BPE6, DateCreated
FROM `Treatment Header` WHERE Processed = 0 AND Patid BETWEEN 100 AND 159;

-- A periodontal examination of the molars where the BPE found a pocket.
INSERT INTO tblPerio (ChartIndex, ExamNu, Patid, theTooth, Sector1, Sector2, Sector3, Sector4, Sector5, Sector6,
  SColor1, SColor2, SColor3, SColor4, SColor5, SColor6, theDateCreated)
SELECT h.id, h.id, h.Patid, t.tooth, t.s1, t.s2, t.s3, t.s4, t.s5, t.s6, t.c1, 0, t.c3, t.c4, 0, 0, h.DateCreated
FROM `Treatment Header` h
  INNER JOIN (SELECT 'UR6' AS tooth, '3' AS s1, '2' AS s2, '5' AS s3, '4' AS s4, '3' AS s5, '6' AS s6,
                     1 AS c1, 1 AS c3, 0 AS c4
              UNION ALL SELECT 'UR7', '4', '3', '4', '5', '3', '3', 0, 1, 1
              UNION ALL SELECT 'LL6', '3', '2', '3', '4', '2', '5', 0, 0, 1
              UNION ALL SELECT 'LR6', '2', '2', '3', '3', '2', '4', 1, 0, 0) t
WHERE h.Processed = 0 AND h.Patid BETWEEN 100 AND 159 AND h.BPE4 IN ('3', '4');
UPDATE tblGlobalSysConfig SET NumberValue = (SELECT COALESCE(MAX(ExamNu), 0) FROM tblPerio) WHERE Item = 'Perio';

INSERT INTO `Passwords` (`PersonId`, `Password`)
SELECT `Payroll ID`, '$argon2id$v=19$m=65536,t=2,p=1$4jZa2PBC1nHDtLCNSrZ0oA$Pj+bpApW4BcY0ThBaZkTu6FckmYx1YUbLQJa75f//DU'
FROM `Employee Data` WHERE `Type` = 'Practice' ORDER BY `Payroll ID` LIMIT 1;
