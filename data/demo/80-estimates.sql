-- Estimates: on this year's open NHS courses of patients numbered 1 more than a
-- multiple of 4 (a root canal and a crown planned on UL6) a private white
-- filling is planned too, so their estimate prints as NHS and private; on those
-- 2 more than a multiple of 4 the examination is done and marked for billing
-- and the scale and polish done, so the estimate screen has something to bill.

INSERT INTO TreatmentNew (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, Processed, DateCreated, `Code Description`, `Short Msg`,
  deciduous)
SELECT h.id, h.`FP17B HeaderIndex`, NULL, fs.Code, '47P', '1', 1, 1, 0, fs.`Dentist Fee`, fs.`patient Charges`,
  fs.`Dentist Fee`, fs.`patient Charges`, 0, 0, 1, 0, h.DateCreated, fs.ShortCode, fs.ShortCode, 0
FROM `Treatment Header` h
  INNER JOIN FeeScales fs ON fs.id = (SELECT MIN(id) FROM FeeScales WHERE Code = 'PFA' AND Type = '1'
                                        AND ScaleCode IS NULL)
WHERE h.Processed = 0 AND h.Patid BETWEEN 100 AND 159 AND MOD(h.Patid, 4) = 1
  AND EXISTS (SELECT 1 FROM `FP17B Header` f WHERE f.id = h.`FP17B HeaderIndex` AND f.FormUsed <> 'PRI')
ORDER BY h.id;

INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Tooth, Type, qty, TeethNotationCount,
  CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, `Full Patient Charges`, FreeBees,
  `On Sheet`, Status, DateCreated, `Code Description`, `Short Msg`, deciduous, LR7)
SELECT n.DummyIndex, n.`FP17B HeaderIndex`, n.TreatmentCode, '', '1', 1, 1, 0, n.`Dentist Fee`, n.`Patient Charges`,
  n.`Dentist Fee`, n.`Patient Charges`, 0, 0, 1, n.DateCreated, n.`Code Description`, n.`Short Msg`, 0, '47P'
FROM TreatmentNew n WHERE n.TreatmentCode = 'PFA' AND n.Tooth = '47P'
ORDER BY n.id;

UPDATE TreatmentNew n INNER JOIN `Treatment Header` h ON h.id = n.DummyIndex
SET n.Status = 2, n.Processed = IF(n.TreatmentCode = '0101', 1, 0), n.CompletionDate = CURDATE()
WHERE h.Processed = 0 AND h.Patid BETWEEN 100 AND 159 AND MOD(h.Patid, 4) = 2
  AND n.TreatmentCode IN ('0101', '1001') AND n.Type = '0';
