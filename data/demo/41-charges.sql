-- Care payment levels of the demo dentists, and exemptions on some of the
-- open claim forms so that charges and remission codes can be tried at once.
UPDATE `Employee Data` SET CarePaymentLevel = 1 WHERE `Payroll ID` = 2;
UPDATE `Employee Data` SET CarePaymentLevel = 2 WHERE `Payroll ID` IN (3, 4);

UPDATE `FP17B Header` SET IncomeSupport = 'X', RemissionEvidence = 'X' WHERE PatientNu = 140;
UPDATE `FP17B Header` SET PensionCredit = 'X' WHERE PatientNu = 141;
UPDATE `FP17B Header` SET `Partial remission AG3` = '25', RemissionEvidence = 'X' WHERE PatientNu = 142;
UPDATE `FP17B Header` SET universalcredit = 'X', RemissionEvidence = 'X' WHERE PatientNu = 143;
UPDATE `FP17B Header` SET IncomeEmpSupport = 'X' WHERE PatientNu = 144;

-- The codes these entries give; a patient under 18 is exempt as such.
UPDATE `FP17B Header` SET RemissionCode = IF(`Patient under18` = 'X', 28,
  ELT(PatientNu - 139, 18, 33, 16, 38, 84))
WHERE PatientNu BETWEEN 140 AND 144;
