-- Medical history: one questionnaire per visit (25 fixed questions, each with
-- its details and custom text), the practice's extra questions and their
-- answers, the versioned wording of the fixed questions, the print tables and
-- the link from a patient to the general medical practitioner.

CREATE TABLE IF NOT EXISTS `tblMedicalHistory` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Patid` INT NULL DEFAULT NULL,
  `medIdx` INT NULL DEFAULT NULL,
  `DateTaken` DATE NULL DEFAULT NULL,
  `Recorded` DATETIME NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  `void` INT NOT NULL DEFAULT 0,
  `Expectant_Mother` VARCHAR(1) NULL DEFAULT NULL,
  `rExpectant_Mother` TEXT NULL DEFAULT NULL,
  `zExpectant_Mother` TEXT NULL DEFAULT NULL,
  `Receiving_Med` VARCHAR(1) NULL DEFAULT NULL,
  `rReceiving_Med` TEXT NULL DEFAULT NULL,
  `zReceiving_Med` TEXT NULL DEFAULT NULL,
  `Taking_Medication` VARCHAR(1) NULL DEFAULT NULL,
  `rTaking_Medication` TEXT NULL DEFAULT NULL,
  `zTaking_Medication` TEXT NULL DEFAULT NULL,
  `Steroid_Therapy` VARCHAR(1) NULL DEFAULT NULL,
  `rSteroid_Therapy` TEXT NULL DEFAULT NULL,
  `zSteroid_Therapy` TEXT NULL DEFAULT NULL,
  `Allergies` VARCHAR(1) NULL DEFAULT NULL,
  `rAllergies` TEXT NULL DEFAULT NULL,
  `zAllergies` TEXT NULL DEFAULT NULL,
  `Rheumatic_Fever` VARCHAR(1) NULL DEFAULT NULL,
  `rRheumatic_Fever` TEXT NULL DEFAULT NULL,
  `zRheumatic_Fever` TEXT NULL DEFAULT NULL,
  `Jaundice_Hepatitis` VARCHAR(1) NULL DEFAULT NULL,
  `rJaundice_Hepatitis` TEXT NULL DEFAULT NULL,
  `zJaundice_Hepatitis` TEXT NULL DEFAULT NULL,
  `Heart_Disease` VARCHAR(1) NULL DEFAULT NULL,
  `rHeart_Disease` TEXT NULL DEFAULT NULL,
  `zHeart_Disease` TEXT NULL DEFAULT NULL,
  `Blood_Tests` VARCHAR(1) NULL DEFAULT NULL,
  `rBlood_Tests` TEXT NULL DEFAULT NULL,
  `zBlood_Tests` TEXT NULL DEFAULT NULL,
  `Blood_Donation` VARCHAR(1) NULL DEFAULT NULL,
  `rBlood_Donation` TEXT NULL DEFAULT NULL,
  `zBlood_Donation` TEXT NULL DEFAULT NULL,
  `Reaction_to_LAGA` VARCHAR(1) NULL DEFAULT NULL,
  `rReaction_to_LAGA` TEXT NULL DEFAULT NULL,
  `zReaction_to_LAGA` TEXT NULL DEFAULT NULL,
  `Joint_Replacement` VARCHAR(1) NULL DEFAULT NULL,
  `rJoint_Replacement` TEXT NULL DEFAULT NULL,
  `zJoint_Replacement` TEXT NULL DEFAULT NULL,
  `Hospitalisation` VARCHAR(1) NULL DEFAULT NULL,
  `rHospitalisation` TEXT NULL DEFAULT NULL,
  `zHospitalisation` TEXT NULL DEFAULT NULL,
  `Arthritis` VARCHAR(1) NULL DEFAULT NULL,
  `rArthritis` TEXT NULL DEFAULT NULL,
  `zArthritis` TEXT NULL DEFAULT NULL,
  `Heart_Surgery` VARCHAR(1) NULL DEFAULT NULL,
  `rHeart_Surgery` TEXT NULL DEFAULT NULL,
  `zHeart_Surgery` TEXT NULL DEFAULT NULL,
  `Hay_Fever_Eczema` VARCHAR(1) NULL DEFAULT NULL,
  `rHay_Fever_Eczema` TEXT NULL DEFAULT NULL,
  `zHay_Fever_Eczema` TEXT NULL DEFAULT NULL,
  `Respiratory_Disease` VARCHAR(1) NULL DEFAULT NULL,
  `rRespiratory_Disease` TEXT NULL DEFAULT NULL,
  `zRespiratory_Disease` TEXT NULL DEFAULT NULL,
  `Epilepsy` VARCHAR(1) NULL DEFAULT NULL,
  `rEpilepsy` TEXT NULL DEFAULT NULL,
  `zEpilepsy` TEXT NULL DEFAULT NULL,
  `Diabetes` VARCHAR(1) NULL DEFAULT NULL,
  `rDiabetes` TEXT NULL DEFAULT NULL,
  `zDiabetes` TEXT NULL DEFAULT NULL,
  `Bleeding_Disorders` VARCHAR(1) NULL DEFAULT NULL,
  `rBleeding_Disorders` TEXT NULL DEFAULT NULL,
  `zBleeding_Disorders` TEXT NULL DEFAULT NULL,
  `Carry_Warning_Card` VARCHAR(1) NULL DEFAULT NULL,
  `rCarry_Warning_Card` TEXT NULL DEFAULT NULL,
  `zCarry_Warning_Card` TEXT NULL DEFAULT NULL,
  `Herpes` VARCHAR(1) NULL DEFAULT NULL,
  `rHerpes` TEXT NULL DEFAULT NULL,
  `zHerpes` TEXT NULL DEFAULT NULL,
  `Others` VARCHAR(1) NULL DEFAULT NULL,
  `rOthers` TEXT NULL DEFAULT NULL,
  `zOthers` TEXT NULL DEFAULT NULL,
  `Smoker` VARCHAR(1) NULL DEFAULT NULL,
  `rSmoker` TEXT NULL DEFAULT NULL,
  `zSmoker` TEXT NULL DEFAULT NULL,
  `Suffer_From_CJD` VARCHAR(1) NULL DEFAULT NULL,
  `rSuffer_From_CJD` TEXT NULL DEFAULT NULL,
  `zSuffer_From_CJD` TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Patid` (`Patid`, `void`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblMedicalHistoryCustom` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Description` VARCHAR(250) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Answers to the extra questions; `CustomIndex` 0 for a question typed in for one record only.
CREATE TABLE IF NOT EXISTS `tblMedicalHistorySub` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `MedicalHistoryIndex` INT NULL DEFAULT NULL,
  `CustomIndex` INT NULL DEFAULT 0,
  `Description` VARCHAR(250) NULL DEFAULT NULL,
  `Result` VARCHAR(1) NULL DEFAULT NULL,
  `rDescription` TEXT NULL DEFAULT NULL,
  `zDescription` TEXT NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `MedicalHistoryIndex` (`MedicalHistoryIndex`, `CustomIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The wording of the record being shown, copied from its template.
CREATE TABLE IF NOT EXISTS `tblMedicalHistoryTxt` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `MedIndex` INT NULL DEFAULT NULL,
  `MedDescriptionTxt` VARCHAR(250) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `MedIndex` (`MedIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Wording templates; each has its own table tblmedhistorytmptxt<ID>, made with the template.
CREATE TABLE IF NOT EXISTS `tblmedtemplatehdr` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `dateCreated` DATE NULL DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The questionnaire as last printed, one row per question.
CREATE TABLE IF NOT EXISTS `tblMedicalHistoryPrint` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Description` VARCHAR(250) NULL DEFAULT NULL,
  `Result` VARCHAR(1) NULL DEFAULT NULL,
  `Details` TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The fixed texts of the print-out (`txtConst` names the place, `txtDescription`
-- is the text): the ones in use, the practice's own copy and the supplied copy.
CREATE TABLE IF NOT EXISTS `tblmedtemp` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `txtConst` VARCHAR(255) NULL DEFAULT NULL,
  `txtDescription` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS `tblmedtempprt` (
  `txtConst` VARCHAR(255) NULL DEFAULT NULL,
  `txtDescription` VARCHAR(255) NULL DEFAULT NULL,
  `DummyIndex` INT(11) NULL DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE IF NOT EXISTS `tblmedtempprt1` (
  `txtConst` VARCHAR(255) NULL DEFAULT NULL,
  `txtDescription` VARCHAR(255) NULL DEFAULT NULL,
  `DummyIndex` INT(11) NULL DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

-- The patient's general medical practitioner: a "Doctor" row.
ALTER TABLE `Employee Data` ADD COLUMN IF NOT EXISTS `doctornu` INT NULL DEFAULT NULL;

-- The printed texts supplied with the program, in use until the practice chooses its own.
INSERT INTO `tblmedtempprt1` (`txtConst`, `txtDescription`, `DummyIndex`)
SELECT t.txtConst, t.txtDescription, 1 FROM (
  SELECT 1 AS n, 'Introduction' AS txtConst,
    'Please check your answers and tell us about any change in your health or medicines.' AS txtDescription
  UNION ALL SELECT 2, 'Declaration',
    'I confirm that the answers above are correct to the best of my knowledge.'
) t WHERE NOT EXISTS (SELECT 1 FROM `tblmedtempprt1`) ORDER BY t.n;

INSERT INTO `tblmedtemp` (`txtConst`, `txtDescription`)
SELECT `txtConst`, `txtDescription` FROM `tblmedtempprt1` WHERE NOT EXISTS (SELECT 1 FROM `tblmedtemp`);
