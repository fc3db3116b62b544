-- The demo patients' previous dentists and addresses, their communication and
-- recall details, and a few more on the practice's own care plan.

SET @first = (SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'PatNo');

INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Consult Doctor`, `Address1`,
  `Address2`, `Town`, `County`, `Post Code`, `Telephone No`) VALUES
  (@first, 'PrevDentist', 'Dr', 'Kathleen', 'D''Arcy', 'Dr K D''Arcy, Minster Dental Care', '2 Minster Yard', '',
   'York', 'North Yorkshire', 'YO1 7HH', '01904 496 017'),
  (@first + 1, 'PrevDentist', 'Mr', 'Owen', 'Evans', 'Evans & Partners Dental Surgery', '18 Milsom Street', '',
   'Bath', 'Somerset', 'BA1 1DN', '01225 496 554'),
  (@first + 2, 'PrevDentist', 'Dr', 'Priya', 'Patel', 'Headingley Smiles', '41 Otley Road', 'Far Headingley',
   'Leeds', 'West Yorkshire', 'LS6 3AB', '0113 496 0877'),
  (@first + 3, 'PrevDentist', 'Ms', 'Gwen', 'Rees', 'Rees Family Dentistry', '7 Wind Street', '',
   'Swansea', 'West Glamorgan', 'SA1 1DP', '01792 496 230');

-- Previous addresses: rows of their own, without a type, named by the patient's `Verify New Pin`.
INSERT INTO `Employee Data` (`Payroll ID`, `Address1`, `Address2`, `Town`, `County`, `Post Code`) VALUES
  (@first + 4, '22 Bootham', '', 'York', 'North Yorkshire', 'YO30 7BW'),
  (@first + 5, 'Flat 3', '9 Royal Crescent', 'Bath', 'Somerset', 'BA1 2LR'),
  (@first + 6, '5 O''Connell Terrace', '', 'Cardiff', 'South Glamorgan', 'CF10 1AA'),
  (@first + 7, '61 Cardigan Road', 'Burley', 'Leeds', 'West Yorkshire', 'LS6 1DW');

UPDATE tblGlobalSysConfig SET NumberValue = NumberValue + 8 WHERE Item = 'PatNo';

UPDATE `Employee Data` SET `Verify New Pin` = @first + 4 WHERE `Payroll ID` = 101;
UPDATE `Employee Data` SET `Verify New Pin` = @first + 5 WHERE `Payroll ID` = 102;
UPDATE `Employee Data` SET `Verify New Pin` = @first + 6 WHERE `Payroll ID` = 103;
UPDATE `Employee Data` SET `Verify New Pin` = @first + 7 WHERE `Payroll ID` = 104;

UPDATE `Employee Data` SET `prevdentnu` = @first + (`Payroll ID` % 4)
  WHERE `Type` = 'Patient' AND `Payroll ID` BETWEEN 100 AND 139;

UPDATE `Employee Data` SET `Contract` = 'Practice Care Plan'
  WHERE `Type` = 'Patient' AND `Payroll ID` % 10 = 5 AND `Contract` = 'NHS';

UPDATE `Employee Data` SET `E-Mail` = CONCAT(LOWER(REPLACE(REPLACE(`Forenames`, ' ', ''), '''', '')), '.',
  LOWER(REPLACE(REPLACE(REPLACE(`Surname`, ' ', ''), '''', ''), '-', '')), '@example.org')
  WHERE `Type` = 'Patient' AND `Payroll ID` % 3 = 0;

INSERT INTO tblContacts2 (`patientIndex`, `Account No`, `Category ID`, `Position ID`, `Department ID`,
  `Organisation ID`, `RecallFrequency`, `Recall_Level`, `LastVisitDate`, `LastMail`, `theDateCreated`)
SELECT p.`Payroll ID`, CONCAT('KL', LPAD(p.`Payroll ID`, 6, '0')),
  (SELECT c.`ID` FROM tblCategories c
     WHERE c.`Category` = IF(p.`Date of Birth` > DATE_SUB(CURDATE(), INTERVAL 18 YEAR), 'Child',
                             IF(p.`Contract` = 'NHS', 'Adult', 'Private'))),
  (SELECT t.`Position id` FROM tblPosition t WHERE t.`Position` = 'Patient'),
  (SELECT d.`Department ID` FROM tblDepartment d WHERE d.`Department` = 'General'),
  (SELECT o.`Organisation ID` FROM tblOrganisation o WHERE o.`Organisation` = p.`Contract`),
  IF(p.`Payroll ID` % 3 = 0, 12, 6), p.`Payroll ID` % 3,
  DATE_SUB(CURDATE(), INTERVAL (p.`Payroll ID` * 37) % 400 DAY),
  DATE_SUB(CURDATE(), INTERVAL (p.`Payroll ID` * 11) % 90 DAY), NOW()
FROM `Employee Data` p WHERE p.`Type` = 'Patient' AND p.`Payroll ID` BETWEEN 100 AND 179;
