-- Demo accounts: sundry products; the NHS courses of last year charged, paid
-- by their patients and, where the claim was paid, by the NHS; private courses
-- for the private and care plan patients (100 to 179), charged and part or
-- wholly paid; a few sundry sales and one manual adjustment.
-- Charges are negative, payments positive, on both sides.

INSERT INTO `Products` (`Product Name`, `English Name`, `Unit Price`, `group id`) VALUES
  ('SUN-TB-S', 'Toothbrush, soft', 3.50, 100100),
  ('SUN-TB-M', 'Toothbrush, medium', 3.50, 100100),
  ('SUN-IDB', 'Interdental brushes, pack of 8', 5.25, 100100),
  ('SUN-FLS', 'Dental floss, 50 m', 2.99, 100100),
  ('SUN-TAPE', 'Dental tape, 25 m', 3.25, 100100),
  ('SUN-MW', 'Mouthwash, alcohol free, 500 ml', 6.49, 100100),
  ('SUN-TP', 'Fluoride toothpaste 5000 ppm', 9.95, 100100),
  ('SUN-SENS', 'Toothpaste for sensitive teeth', 5.75, 100100),
  ('SUN-MG', 'Sports mouthguard, boil and bite', 14.99, 100100),
  ('SUN-WHT', 'Whitening gel refill, 4 syringes', 32.00, 100100),
  ('SUN-ETB', 'Electric toothbrush heads, pack of 4', 18.50, 100100),
  ('SUN-DCB', 'Denture cleaning tablets, 30', 4.10, 100100);

-- Last year's NHS courses: the charge, when the course was completed.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Event`)
SELECT h.Patid, h.id, h.`FP17B HeaderIndex`, 'Patient Charges for NHS Treatment', -h.`Patient Charges`,
  -h.`Dentist Fee`, DATE_ADD(h.DateCreated, INTERVAL 20 DAY), 'NHS Treatment', '1020', h.TheDentist, 'Charged'
FROM `Treatment Header` h WHERE h.Processed <> 0 AND h.Patid BETWEEN 100 AND 139 ORDER BY h.id;

-- Most patients paid their charge at the desk the next day.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Payment Method`, `Event`)
SELECT h.Patid, h.id, h.`FP17B HeaderIndex`, 'Patient Payment for NHS Treatment', h.`Patient Charges`, 0,
  DATE_ADD(h.DateCreated, INTERVAL 21 DAY), 'NHS Patient Charge Payment', '1022', h.TheDentist,
  ELT(MOD(h.Patid, 3) + 1, 'Cash', 'Debit Card', 'Credit Card'), 'Paid'
FROM `Treatment Header` h
WHERE h.Processed <> 0 AND h.Patid BETWEEN 100 AND 139 AND h.`Patient Charges` > 0 AND MOD(h.Patid, 4) <> 0
ORDER BY h.id;

-- The NHS paid the claims that reached paid or accepted.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Payment Method`, `Event`)
SELECT c.PatientNu, c.`Treatment HeaderIndex`, c.id, 'Patient Payment By DPB for NHS Treatment', 0,
  c.`Dentist Fees`, DATE_ADD(c.DateCreated, INTERVAL 60 DAY), 'NHS Treatment Payment By DPB', '1021',
  c.`Dentist Name`, 'DBP BACS/Cheque', 'Paid'
FROM `Claim Header` c WHERE c.Status IN (3, 4, 7) AND c.`void` = 0 ORDER BY c.id;

-- Private and care plan patients: a claim form used for private courses.
INSERT INTO `FP17B Header` (PatientNu, PatientIndex, DateCreated, `Dentist Name`, `Dentist Title`,
  `Dentist Forename`, `Dentist Surname`, `Contract Number`, `Practice Name`, `Address 1`, `Address 2`, `Address 3`,
  Town, County, Postcode, PTitle, PSurname, `PFirst Forename`, `PAddress 1`, `PAddress 2`, `PAddress 3`, PTown,
  PCounty, PPostcode, PDOB, PSex, `PNHS Number`, connuml, connumm, email, FormUsed, RemissionCode, RPA, CUR, CHT)
SELECT p.`Payroll ID`, p.`Payroll ID`, DATE_SUB(CURDATE(), INTERVAL 60 DAY), d.`Payroll ID`, d.Title,
  d.Forenames, d.Surname, d.`Health Service Number`, CONCAT_WS(' ', pr.Forenames, pr.Surname), pr.Address1,
  pr.Address2, pr.Address3, pr.Town, pr.County, pr.`Post Code`, p.Title, p.Surname, p.Forenames, p.Address1,
  p.Address2, p.Address3, p.Town, p.County, p.`Post Code`, p.`Date of Birth`, p.Sex, p.`Health Service Number`,
  p.`Telephone No`, p.`Mobile No`, p.`E-Mail`, 'PRI', 0, 0, 0, 0
FROM `Employee Data` p
  INNER JOIN `Employee Data` d ON d.`Payroll ID` = p.TheDentist
  INNER JOIN `Employee Data` pr ON pr.`Type` = 'Practice'
WHERE p.`Type` = 'Patient' AND p.`Contract` <> 'NHS' AND p.`Payroll ID` BETWEEN 100 AND 179
  AND NOT EXISTS (SELECT 1 FROM `FP17B Header` f WHERE f.PatientNu = p.`Payroll ID`)
ORDER BY p.`Payroll ID`;

-- Their courses: completed for even patient numbers, still open for odd ones.
INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, TheDentist, dentid, DateCreated, theDateCreated,
  Processed, Part7BCExist, `PAcceptance Date`, `PExamination Date`, `PCompletion Date`)
SELECT f.id, f.PatientNu, f.`Dentist Name`, f.`Dentist Name`, f.DateCreated, f.DateCreated, 0, 0, f.DateCreated,
  f.DateCreated, IF(MOD(f.PatientNu, 2) = 0, DATE_ADD(f.DateCreated, INTERVAL 21 DAY), NULL)
FROM `FP17B Header` f WHERE f.FormUsed = 'PRI' ORDER BY f.PatientNu;

UPDATE `FP17B Header` f INNER JOIN `Treatment Header` t ON t.`FP17B HeaderIndex` = f.id
SET f.CurrentTmntHdrIndex = t.id, f.`Acceptance Date` = t.`PAcceptance Date`,
  f.`Examination Date` = t.`PExamination Date`, f.`Completion Date` = t.`PCompletion Date`
WHERE f.FormUsed = 'PRI';

-- Their items from the practice's own private list: an examination, a scale and
-- polish and, by patient number, an amalgam filling on LL6, a root canal on UL6
-- or a crown on UR6.
CREATE TEMPORARY TABLE demo_private_plan (
  pick INT, code VARCHAR(10), graphic INT NULL, tooth VARCHAR(2), col VARCHAR(3) NULL);
INSERT INTO demo_private_plan VALUES
  (-1, 'PEX', NULL, '', NULL),
  (-1, 'PSP', NULL, '', NULL),
  (0, 'PFA', 1001, '36', 'LL6'),
  (1, 'PRCT', 1701, '26', 'UL6'),
  (2, 'PCRN', 2802, '16', 'UR6');

CREATE TEMPORARY TABLE demo_private_items AS
SELECT h.id AS course, h.`FP17B HeaderIndex` AS form, h.DateCreated AS created, h.`PCompletion Date` AS done_on,
  IF(h.`PCompletion Date` IS NULL, 'P', 'X') AS mark, IF(h.`PCompletion Date` IS NULL, 1, 2) AS status,
  p.code, p.graphic, p.tooth, p.col, fs.`Dentist Fee` AS fee, fs.`patient Charges` AS charge, fs.ShortCode AS short_code
FROM `Treatment Header` h
  INNER JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex` AND f.FormUsed = 'PRI'
  INNER JOIN demo_private_plan p ON p.pick = -1 OR p.pick = MOD(h.Patid, 3)
  INNER JOIN FeeScales fs ON fs.id = (SELECT MIN(id) FROM FeeScales WHERE Code = p.code AND Type = '1'
                                        AND ScaleCode IS NULL);

INSERT INTO TreatmentNew (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, Processed, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous)
SELECT course, form, graphic, code, IF(tooth = '', '', CONCAT(tooth, mark)), '1', 1, 1, IF(mark = 'X', 1, 0),
  fee, charge, fee, charge, 0, 0, status, 0, created, done_on, short_code, short_code, 0
FROM demo_private_items ORDER BY course, code;

INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty,
  TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`,
  `Full Patient Charges`, FreeBees, `On Sheet`, Status, DateCreated, CompletionDate, `Code Description`,
  `Short Msg`, deciduous, UR6, UL6, LL6)
SELECT course, form, graphic, code, '', '1', 1, 1, IF(mark = 'X', 1, 0), fee, charge, fee, charge, 0, 0, status,
  created, done_on, short_code, short_code, 0,
  IF(col = 'UR6', CONCAT(tooth, mark), NULL), IF(col = 'UL6', CONCAT(tooth, mark), NULL),
  IF(col = 'LL6', CONCAT(tooth, mark), NULL)
FROM demo_private_items ORDER BY course, code;

INSERT INTO ChartTreatment (TreatmentHdrIndex, FP17Index, Tooth, ChartIndex, NHSCode, PriCode, Completed,
  theDateCreated)
SELECT course, form, col, graphic, '-1', code, IF(mark = 'X', 1, 0), created
FROM demo_private_items WHERE graphic IS NOT NULL;

UPDATE `Treatment Header` h
  INNER JOIN (SELECT course, SUM(fee) AS fees, SUM(charge) AS charges FROM demo_private_items GROUP BY course) s
    ON s.course = h.id
SET h.`Dentist Fee` = s.fees, h.`Patient Charges` = s.charges;

DROP TEMPORARY TABLE demo_private_items;
DROP TEMPORARY TABLE demo_private_plan;

-- Completed private courses are charged; their patients paid in full, except
-- every fourth, who still owes part of it.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Event`)
SELECT h.Patid, h.id, h.`FP17B HeaderIndex`, 'Patient Charges for Private Treatment', -h.`Patient Charges`,
  -h.`Dentist Fee`, h.`PCompletion Date`, 'Private Treatment', '1030', h.TheDentist, 'Charged'
FROM `Treatment Header` h WHERE h.`PCompletion Date` IS NOT NULL AND h.`Patient Charges` IS NOT NULL ORDER BY h.id;

INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Payment Method`, `Event`)
SELECT h.Patid, h.id, h.`FP17B HeaderIndex`, 'Patient Payment for Private Treatment',
  IF(MOD(h.Patid, 4) = 0, h.`Patient Charges` - 40, h.`Patient Charges`),
  IF(MOD(h.Patid, 4) = 0, h.`Dentist Fee` - 40, h.`Dentist Fee`),
  h.`PCompletion Date`, 'Private Treatment Payment', '1031', h.TheDentist,
  ELT(MOD(h.Patid, 3) + 1, 'Debit Card', 'Credit Card', 'BACS'), 'Paid'
FROM `Treatment Header` h WHERE h.`PCompletion Date` IS NOT NULL AND h.`Patient Charges` IS NOT NULL ORDER BY h.id;

-- Open private courses: a pre-payment towards the treatment.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Payment Method`, `Event`, `Notes`)
SELECT h.Patid, h.id, h.`FP17B HeaderIndex`, 'Pre Payment by Cash', 50, 50, h.DateCreated,
  'Private Treatment Payment', '1031', h.TheDentist, 'Cash', 'Paid', 'Deposit before treatment'
FROM `Treatment Header` h
  INNER JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex` AND f.FormUsed = 'PRI'
WHERE h.`PCompletion Date` IS NULL ORDER BY h.id;

-- Sundry sales: a toothbrush and floss for the patients numbered 100, 110, ...,
-- with this year's course; each sale's posting charges what its lines come to.
INSERT INTO `tblsundryhdr` (Patid, treatmnt_idx, Description, total, pkg_total, `Date`, CostPool, ispackage, DentistId)
SELECT h.Patid, h.id, 'Sundry items purchased by patient', 0, 0, DATE_SUB(CURDATE(), INTERVAL 7 DAY), '1035', 0,
  h.TheDentist
FROM `Treatment Header` h
WHERE MOD(h.Patid, 10) = 0 AND h.Patid BETWEEN 100 AND 179
  AND h.id = (SELECT MAX(x.id) FROM `Treatment Header` x WHERE x.Patid = h.Patid)
ORDER BY h.Patid;

INSERT INTO `tblSundry_det` (sundry_idx, treatmnt_idx, patid, product_code, product_desc, qty, price, `Type`, status,
  `Date`, CostPool, theDateCreated, DentistId, discount)
SELECT s.id, s.treatmnt_idx, s.Patid, p.`Product Name`, p.`English Name`, IF(p.`Product Name` = 'SUN-TB-S', 2, 1),
  p.`Unit Price` * IF(p.`Product Name` = 'SUN-TB-S', 2, 1), 'Sundry', 1, s.`Date`, '1035', s.`Date`, s.DentistId, 0
FROM `tblsundryhdr` s INNER JOIN `Products` p ON p.`Product Name` IN ('SUN-TB-S', 'SUN-FLS')
ORDER BY s.id, p.`Product Id`;

UPDATE `tblsundryhdr` s SET s.total = (SELECT SUM(d.price) FROM `tblSundry_det` d WHERE d.sundry_idx = s.id);

INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `Type`,
  `CostPool`, `DentistId`, `Event`, `Notes`)
SELECT s.Patid, s.treatmnt_idx, s.id, 'Sundry Items Sold to patient ', -s.total, -s.total, s.`Date`, 'Sundry Sales',
  '1035', s.DentistId, 'Sold', CONCAT('Sale ', s.id)
FROM `tblsundryhdr` s ORDER BY s.id;

UPDATE `tblsundryhdr` s INNER JOIN `Transaction` t ON t.TypeRef = s.id AND t.CostPool = '1035' AND t.Event = 'Sold'
  AND t.AccountHolder = s.Patid
SET s.transaction_idx = t.id;
UPDATE `tblSundry_det` d INNER JOIN `tblsundryhdr` s ON s.id = d.sundry_idx SET d.transaction_idx = s.transaction_idx;

-- A goodwill reduction on one NHS charge.
INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, `CostPool`,
  `DentistId`, `Payment Method`, `Notes`)
SELECT t.AccountHolder, t.Ref, t.TypeRef, CONCAT('* ', t.Item, ' - Manual Adjustments '), 5, 0,
  DATE_ADD(t.`Date`, INTERVAL 2 DAY), '1031', t.DentistId, 'Cash', 'Goodwill: appointment ran late'
FROM `Transaction` t WHERE t.AccountHolder = 104 AND t.CostPool = '1020' ORDER BY t.id LIMIT 1;
