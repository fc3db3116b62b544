-- Demo medical histories: the wording of the 25 questions (template 1, and a
-- second wording that changed two questions), two further questions, three
-- general medical practitioners linked to patients, and questionnaires for
-- the first forty patients, some taken twice and one voided.

INSERT INTO `tblmedtemplatehdr` (`ID`, `dateCreated`) VALUES (1, '2024-01-08'), (2, '2026-03-02');

CREATE TABLE IF NOT EXISTS `tblmedhistorytmptxt1` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `MedIndex` INT NULL DEFAULT NULL,
  `MedDescriptionTxt` VARCHAR(250) NULL DEFAULT NULL,
  `DummyIndex` INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `MedIndex` (`MedIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE='latin1_swedish_ci';

INSERT INTO `tblmedhistorytmptxt1` (`MedIndex`, `MedDescriptionTxt`, `DummyIndex`) VALUES
  (1, 'Are you pregnant, or could you be?', 1),
  (2, 'Are you receiving treatment from a doctor or a hospital?', 1),
  (3, 'Are you taking any medicines, tablets, inhalers or creams?', 1),
  (4, 'Have you taken steroids in the last two years?', 1),
  (5, 'Are you allergic to anything (penicillin, latex, foods)?', 1),
  (6, 'Have you had rheumatic fever or chorea?', 1),
  (7, 'Have you had jaundice or hepatitis?', 1),
  (8, 'Do you have heart disease, angina or high blood pressure?', 1),
  (9, 'Have you had a positive blood test for HIV or hepatitis?', 1),
  (10, 'Have you been told not to give blood?', 1),
  (11, 'Have you had a reaction to a local or general anaesthetic?', 1),
  (12, 'Do you have an artificial joint?', 1),
  (13, 'Have you been in hospital in the last year?', 1),
  (14, 'Do you have arthritis?', 1),
  (15, 'Have you had heart surgery or do you have a pacemaker?', 1),
  (16, 'Do you suffer from hay fever or eczema?', 1),
  (17, 'Do you have asthma, bronchitis or another chest complaint?', 1),
  (18, 'Do you have epilepsy or have you had fits?', 1),
  (19, 'Are you diabetic?', 1),
  (20, 'Do you bruise easily or bleed for a long time?', 1),
  (21, 'Do you carry a medical warning card?', 1),
  (22, 'Do you get cold sores?', 1),
  (23, 'Is there anything else about your health we should know?', 1),
  (24, 'Do you smoke or use tobacco?', 1),
  (25, 'Have you been told you are at risk of CJD?', 1);

CREATE TABLE IF NOT EXISTS `tblmedhistorytmptxt2` LIKE `tblmedhistorytmptxt1`;
INSERT INTO `tblmedhistorytmptxt2` (`MedIndex`, `MedDescriptionTxt`, `DummyIndex`)
SELECT `MedIndex`, CASE `MedIndex`
    WHEN 3 THEN 'Are you taking any medicines, including ones bought at a pharmacy?'
    WHEN 24 THEN 'Do you smoke, vape or chew tobacco ("paan", "gutkha")?'
    ELSE `MedDescriptionTxt` END, 2
FROM `tblmedhistorytmptxt1` ORDER BY `MedIndex`;

INSERT INTO `tblMedicalHistoryCustom` (`Description`) VALUES
  ('Do you take bisphosphonates (e.g. alendronic acid)?'),
  ('Have you had radiotherapy to the head or neck?');

SET @first = (SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'PatNo');
INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Consult Doctor`, `Doctor Name`, `Doctor Address 1`,
  `Doctor Address 2`, `Doctor Address 3`, `Doctor Telephone`) VALUES
  (@first, 'Doctor', 'Hyde Park Surgery', 'Dr Anne O''Brien', '3 Woodhouse Street', 'Leeds', 'LS6 2PY', '0113 496 0410'),
  (@first + 1, 'Doctor', 'Kirkstall Health Centre', 'Dr Tomasz Nowak', '15 Morris Lane', 'Leeds', 'LS5 3DB', '0113 496 0725'),
  (@first + 2, 'Doctor', 'Meanwood Group Practice', 'Dr Fiona Grant', '548 Meanwood Road', 'Leeds', 'LS6 4JN', '0113 496 0198');
UPDATE tblGlobalSysConfig SET NumberValue = NumberValue + 3 WHERE Item = 'PatNo';
UPDATE `Employee Data` SET `doctornu` = @first + (`Payroll ID` % 3)
  WHERE `Type` = 'Patient' AND `Payroll ID` BETWEEN 100 AND 139;

-- The first questionnaire of each patient, under the first wording: all "no"
-- except a few answers that vary with the patient.
INSERT INTO `tblMedicalHistory` (`Patid`, `medIdx`, `DateTaken`, `Recorded`, `theDateCreated`, `void`,
  `Expectant_Mother`, `Receiving_Med`, `Taking_Medication`, `rTaking_Medication`, `Steroid_Therapy`, `Allergies`,
  `rAllergies`, `Rheumatic_Fever`, `Jaundice_Hepatitis`, `Heart_Disease`, `rHeart_Disease`, `Blood_Tests`,
  `Blood_Donation`, `Reaction_to_LAGA`, `Joint_Replacement`, `Hospitalisation`, `Arthritis`, `Heart_Surgery`,
  `Hay_Fever_Eczema`, `Respiratory_Disease`, `rRespiratory_Disease`, `Epilepsy`, `Diabetes`, `Bleeding_Disorders`,
  `Carry_Warning_Card`, `Herpes`, `Others`, `Smoker`, `zSmoker`, `Suffer_From_CJD`)
SELECT `Payroll ID`, 1, DATE_SUB('2026-11-30', INTERVAL (`Payroll ID` - 90) * 9 DAY),
  DATE_SUB('2026-11-30', INTERVAL (`Payroll ID` - 90) * 9 DAY), DATE_SUB('2026-11-30', INTERVAL (`Payroll ID` - 90) * 9 DAY), 0,
  '2', '2', IF(`Payroll ID` % 4 = 0, '1', '2'), IF(`Payroll ID` % 4 = 0, 'Amlodipine 5 mg daily', NULL), '2',
  IF(`Payroll ID` % 7 = 0, '1', '2'), IF(`Payroll ID` % 7 = 0, 'Penicillin: rash', NULL), '2', '2',
  IF(`Payroll ID` % 4 = 0, '1', '2'), IF(`Payroll ID` % 4 = 0, 'High blood pressure, controlled', NULL), '2',
  '2', '2', '2', '2', '2', '2', '2', IF(`Payroll ID` % 5 = 0, '1', '2'),
  IF(`Payroll ID` % 5 = 0, 'Asthma: blue inhaler as needed', NULL), '2', '2', '2', '2', '2', '2',
  IF(`Payroll ID` % 6 = 0, '1', '2'), IF(`Payroll ID` % 6 = 0, '10 a day', NULL), '2'
FROM `Employee Data` WHERE `Type` = 'Patient' AND `Payroll ID` BETWEEN 100 AND 139 ORDER BY `Payroll ID`;

-- A second questionnaire this year for every fifth patient, under the new wording.
INSERT INTO `tblMedicalHistory` (`Patid`, `medIdx`, `DateTaken`, `Recorded`, `theDateCreated`, `void`,
  `Expectant_Mother`, `Receiving_Med`, `Taking_Medication`, `Steroid_Therapy`, `Allergies`, `Rheumatic_Fever`,
  `Jaundice_Hepatitis`, `Heart_Disease`, `Blood_Tests`, `Blood_Donation`, `Reaction_to_LAGA`, `Joint_Replacement`,
  `Hospitalisation`, `Arthritis`, `Heart_Surgery`, `Hay_Fever_Eczema`, `Respiratory_Disease`, `Epilepsy`, `Diabetes`,
  `Bleeding_Disorders`, `Carry_Warning_Card`, `Herpes`, `Others`, `Smoker`, `Suffer_From_CJD`)
SELECT h.Patid, 2, '2026-12-01', '2026-12-01 09:40:00', '2026-12-01 09:40:00', 0,
  h.Expectant_Mother, h.Receiving_Med, h.Taking_Medication, h.Steroid_Therapy, h.Allergies, h.Rheumatic_Fever,
  h.Jaundice_Hepatitis, h.Heart_Disease, h.Blood_Tests, h.Blood_Donation, h.Reaction_to_LAGA, h.Joint_Replacement,
  '1', h.Arthritis, h.Heart_Surgery, h.Hay_Fever_Eczema, h.Respiratory_Disease, h.Epilepsy, h.Diabetes,
  h.Bleeding_Disorders, h.Carry_Warning_Card, h.Herpes, h.Others, h.Smoker, h.Suffer_From_CJD
FROM `tblMedicalHistory` h WHERE h.Patid % 5 = 0 ORDER BY h.id;
UPDATE `tblMedicalHistory` SET `rHospitalisation` = 'Knee arthroscopy, October 2026' WHERE `medIdx` = 2;

-- One questionnaire taken by mistake for the wrong patient, voided.
UPDATE `tblMedicalHistory` SET `void` = 1 WHERE `Patid` = 101;

-- The further questions on every questionnaire.
INSERT INTO `tblMedicalHistorySub` (`MedicalHistoryIndex`, `CustomIndex`, `Description`, `Result`, `theDateCreated`)
SELECT h.id, c.id, c.Description, '2', h.theDateCreated FROM `tblMedicalHistory` h JOIN `tblMedicalHistoryCustom` c
ORDER BY h.id, c.id;

UPDATE `Employee Data` SET `Reports To` = '2026-12-01' WHERE `Payroll ID` IN (SELECT Patid FROM `tblMedicalHistory` WHERE `medIdx` = 2);
