-- Demo claim forms, courses and claims for the NHS patients numbered 100 to 159.
-- Patients 100 to 139 had a course processed a year ago whose claim went on to
-- be sent, paid or deleted; every form has an open course started last month.

INSERT INTO `FP17B Header` (PatientNu, PatientIndex, DateCreated, `Dentist Name`, `Dentist Title`,
  `Dentist Forename`, `Dentist Surname`, `Contract Number`, `Practice Name`, `Address 1`, `Address 2`, `Address 3`,
  Town, County, Postcode, PTitle, PSurname, `PFirst Forename`, `PPreviousSurname`, `PAddress 1`, `PAddress 2`,
  `PAddress 3`, PTown, PCounty, PPostcode, PDOB, PSex, `PNHS Number`, connuml, connumm, email, `Patient under18`,
  `Initial Registration`, `Acceptance Date`, `Examination Date`, `Completion Date`, FormUsed, `Treatment Datails`,
  RemissionCode, RPA, CUR, CHT)
SELECT p.`Payroll ID`, p.`Payroll ID`, DATE_SUB(CURDATE(), INTERVAL 400 DAY), d.`Payroll ID`, d.Title,
  d.Forenames, d.Surname, d.`Health Service Number`, CONCAT_WS(' ', pr.Forenames, pr.Surname), pr.Address1,
  pr.Address2, pr.Address3, pr.Town, pr.County, pr.`Post Code`, p.Title, p.Surname, p.Forenames,
  p.`Previous Surname`, p.Address1, p.Address2, p.Address3, p.Town, p.County, p.`Post Code`, p.`Date of Birth`,
  p.Sex, p.`Health Service Number`, p.`Telephone No`, p.`Mobile No`, p.`E-Mail`,
  IF(TIMESTAMPDIFF(YEAR, p.`Date of Birth`, CURDATE()) < 18, 'X', ''),
  IF(MOD(p.`Payroll ID`, 5) = 0, 'X', ''),
  DATE_SUB(CURDATE(), INTERVAL 400 DAY), DATE_SUB(CURDATE(), INTERVAL 400 DAY),
  DATE_SUB(CURDATE(), INTERVAL 380 DAY), 'FP17B', -1, 0, 0, 0, 0
FROM `Employee Data` p
  INNER JOIN `Employee Data` d ON d.`Payroll ID` = p.TheDentist
  INNER JOIN `Employee Data` pr ON pr.`Type` = 'Practice'
WHERE p.`Type` = 'Patient' AND p.`Contract` = 'NHS' AND p.`Payroll ID` BETWEEN 100 AND 159
ORDER BY p.`Payroll ID`;

-- Last year's courses, processed.
INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, TheDentist, DateCreated, theDateCreated, Processed,
  Part7BCExist, `Dentist Fee`, `Patient Charges`)
SELECT f.id, f.PatientNu, f.`Dentist Name`, f.`Acceptance Date`, f.`Acceptance Date`, -1, -1,
  ELT(MOD(f.PatientNu, 3) + 1, 26.80, 73.50, 319.10),
  IF(f.`Patient under18` = 'X', 0, ELT(MOD(f.PatientNu, 3) + 1, 26.80, 73.50, 319.10))
FROM `FP17B Header` f WHERE f.PatientNu BETWEEN 100 AND 139 ORDER BY f.PatientNu;

UPDATE `FP17B Header` f INNER JOIN `Treatment Header` t ON t.`FP17B HeaderIndex` = f.id AND t.Processed = -1
SET f.CurrentTmntHdrIndex = t.id, f.ClaimNo = f.PatientNu - 99, f.submission = 2,
  f.`Dentist Fees` = t.`Dentist Fee`, f.`Patient Charges` = t.`Patient Charges`,
  f.`Full Dentist Fee` = t.`Dentist Fee`, f.`Full Patient Charges` = t.`Patient Charges`;

-- Their claims: numbers 1 to 40, in every state a practice sees.
INSERT INTO `Claim Header` (id, `Claim id`, `Treatment HeaderIndex`, `version no`, `Status`, `void`,
  ResubmissionCount, PatientIndex, PatientNu, DateCreated, `Dentist Name`, `Dentist Title`, `Dentist Forename`,
  `Dentist Surname`, `Contract Number`, `Practice Name`, `Address 1`, `Address 2`, `Address 3`, Town, County,
  Postcode, PTitle, PSurname, `PFirst Forename`, PPreviousSurname, `PAddress 1`, `PAddress 2`, `PAddress 3`, PTown,
  PCounty, PPostcode, PDOB, PSex, `PNHS Number`, `Patient under18`, `Initial Registration`, `Acceptance Date`,
  `Examination Date`, `Completion Date`, FormUsed, `Treatment Datails`, submission, `Patient Charges`,
  `Dentist Fees`, `Full Dentist Fee`, `Full Patient Charges`, RemissionCode, RPA, CUR, CHT)
SELECT id, ClaimNo, CurrentTmntHdrIndex, '1',
  ELT(MOD(PatientNu, 5) + 1, 0, 2, 3, 4, 7), IF(MOD(PatientNu, 7) = 3, 1, 0), 0,
  PatientIndex, PatientNu, DateCreated, `Dentist Name`, `Dentist Title`, `Dentist Forename`, `Dentist Surname`,
  `Contract Number`, `Practice Name`, `Address 1`, `Address 2`, `Address 3`, Town, County, Postcode, PTitle, PSurname,
  `PFirst Forename`, PPreviousSurname, `PAddress 1`, `PAddress 2`, `PAddress 3`, PTown, PCounty, PPostcode, PDOB,
  PSex, `PNHS Number`, `Patient under18`, `Initial Registration`, `Acceptance Date`, `Examination Date`,
  `Completion Date`, FormUsed, `Treatment Datails`, 1, `Patient Charges`, `Dentist Fees`, `Full Dentist Fee`,
  `Full Patient Charges`, RemissionCode, RPA, CUR, CHT
FROM `FP17B Header` WHERE PatientNu BETWEEN 100 AND 139 ORDER BY PatientNu;

UPDATE tblGlobalSysConfig SET NumberValue = 41 WHERE Item = 'ClaimNo';

-- This year's open courses: the form now claims them.
INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, TheDentist, DateCreated, theDateCreated, Processed,
  Part7BCExist)
SELECT f.id, f.PatientNu, f.`Dentist Name`, DATE_SUB(CURDATE(), INTERVAL 30 DAY),
  DATE_SUB(NOW(), INTERVAL 30 DAY), 0, -1
FROM `FP17B Header` f WHERE f.PatientNu BETWEEN 100 AND 159 ORDER BY f.PatientNu;

UPDATE `FP17B Header` f INNER JOIN `Treatment Header` t ON t.`FP17B HeaderIndex` = f.id AND t.Processed = 0
SET f.CurrentTmntHdrIndex = t.id, f.`Acceptance Date` = t.DateCreated, f.`Examination Date` = t.DateCreated,
  f.`Completion Date` = NULL, f.`Initial Registration` = '', f.`Treatment Datails` = 0, f.submission = NULL,
  f.`Patient Charges` = NULL, f.`Dentist Fees` = NULL, f.`Full Dentist Fee` = NULL, f.`Full Patient Charges` = NULL;
