-- Treatment items: the codes planned and done in a course, kept from two angles.
-- TreatmentNew holds one row per code and tooth (what the chart and the clinical
-- data need); Treatment one row per code and chart graphic, with the course's
-- teeth notation in one column per tooth position (the claim line). Both carry
-- the course's Treatment Header id as DummyIndex. Free items (FreeBees 1) carry
-- no patient charge.

CREATE TABLE IF NOT EXISTS `TreatmentNew` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `DummyIndex` INT NULL DEFAULT NULL,
  `FP17B HeaderIndex` INT NULL DEFAULT NULL,
  `graphicidx` INT NULL DEFAULT NULL,
  `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  -- Tooth number and status letter: 36P planned, 36X completed; empty without a tooth.
  `Tooth` VARCHAR(20) NULL DEFAULT NULL,
  `Type` VARCHAR(10) NULL DEFAULT NULL,
  `qty` INT NULL DEFAULT NULL,
  `TeethNotationCount` INT NULL DEFAULT 0,
  `CompletedTeethNotationCount` INT NULL DEFAULT 0,
  `Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `Full Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `Full Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `FreeBees` INT NULL DEFAULT 0,
  `On Sheet` INT NULL DEFAULT 0,
  -- 1 planned, 2 completed; Processed marks completed items for billing (1) and billed (2).
  `Status` INT NULL DEFAULT NULL,
  `Processed` INT NULL DEFAULT 0,
  `DateCreated` DATE NULL DEFAULT NULL,
  `CompletionDate` DATE NULL DEFAULT NULL,
  `Code Description` VARCHAR(255) NULL DEFAULT NULL,
  `Short Msg` VARCHAR(255) NULL DEFAULT NULL,
  `AddTst` VARCHAR(255) NULL DEFAULT NULL,
  `bcds1` VARCHAR(50) NULL DEFAULT NULL,
  -- 1 when the tooth was charted on the child chart.
  `deciduous` INT NULL DEFAULT NULL,
  `receiptno` INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DummyIndexCode` (`DummyIndex`, `TreatmentCode`),
  INDEX `FP17B HeaderIndex` (`FP17B HeaderIndex`),
  INDEX `graphicidx` (`graphicidx`),
  INDEX `deciduous` (`deciduous`),
  INDEX `receiptno` (`receiptno`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Treatment` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `DummyIndex` INT NULL DEFAULT NULL,
  `FP17B HeaderIndex` INT NULL DEFAULT NULL,
  `graphicidx` INT NULL DEFAULT NULL,
  `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  `Tooth` VARCHAR(20) NULL DEFAULT NULL,
  `Type` VARCHAR(10) NULL DEFAULT NULL,
  `qty` INT NULL DEFAULT NULL,
  `TeethNotationCount` INT NULL DEFAULT 0,
  `CompletedTeethNotationCount` INT NULL DEFAULT 0,
  `Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `Full Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `Full Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `FreeBees` INT NULL DEFAULT 0,
  `On Sheet` INT NULL DEFAULT 0,
  `Status` INT NULL DEFAULT NULL,
  `DateCreated` DATE NULL DEFAULT NULL,
  `CompletionDate` DATE NULL DEFAULT NULL,
  `Code Description` VARCHAR(255) NULL DEFAULT NULL,
  `Short Msg` VARCHAR(255) NULL DEFAULT NULL,
  `AddTst` VARCHAR(255) NULL DEFAULT NULL,
  `bcds1` VARCHAR(50) NULL DEFAULT NULL,
  `deciduous` INT NULL DEFAULT NULL,
  `receiptno` INT NULL DEFAULT NULL,
  -- The teeth notation of the claim line: per position the tooth number and its
  -- mark, e.g. 36P planned, 36X completed; null when the tooth is not on the item.
  `UR1` VARCHAR(5) NULL DEFAULT NULL, `UR2` VARCHAR(5) NULL DEFAULT NULL, `UR3` VARCHAR(5) NULL DEFAULT NULL,
  `UR4` VARCHAR(5) NULL DEFAULT NULL, `UR5` VARCHAR(5) NULL DEFAULT NULL, `UR6` VARCHAR(5) NULL DEFAULT NULL,
  `UR7` VARCHAR(5) NULL DEFAULT NULL, `UR8` VARCHAR(5) NULL DEFAULT NULL, `UR9` VARCHAR(5) NULL DEFAULT NULL,
  `UL1` VARCHAR(5) NULL DEFAULT NULL, `UL2` VARCHAR(5) NULL DEFAULT NULL, `UL3` VARCHAR(5) NULL DEFAULT NULL,
  `UL4` VARCHAR(5) NULL DEFAULT NULL, `UL5` VARCHAR(5) NULL DEFAULT NULL, `UL6` VARCHAR(5) NULL DEFAULT NULL,
  `UL7` VARCHAR(5) NULL DEFAULT NULL, `UL8` VARCHAR(5) NULL DEFAULT NULL, `UL9` VARCHAR(5) NULL DEFAULT NULL,
  `LL1` VARCHAR(5) NULL DEFAULT NULL, `LL2` VARCHAR(5) NULL DEFAULT NULL, `LL3` VARCHAR(5) NULL DEFAULT NULL,
  `LL4` VARCHAR(5) NULL DEFAULT NULL, `LL5` VARCHAR(5) NULL DEFAULT NULL, `LL6` VARCHAR(5) NULL DEFAULT NULL,
  `LL7` VARCHAR(5) NULL DEFAULT NULL, `LL8` VARCHAR(5) NULL DEFAULT NULL, `LL9` VARCHAR(5) NULL DEFAULT NULL,
  `LR1` VARCHAR(5) NULL DEFAULT NULL, `LR2` VARCHAR(5) NULL DEFAULT NULL, `LR3` VARCHAR(5) NULL DEFAULT NULL,
  `LR4` VARCHAR(5) NULL DEFAULT NULL, `LR5` VARCHAR(5) NULL DEFAULT NULL, `LR6` VARCHAR(5) NULL DEFAULT NULL,
  `LR7` VARCHAR(5) NULL DEFAULT NULL, `LR8` VARCHAR(5) NULL DEFAULT NULL, `LR9` VARCHAR(5) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DummyIndexCode` (`DummyIndex`, `TreatmentCode`),
  INDEX `FP17B HeaderIndex` (`FP17B HeaderIndex`),
  INDEX `graphicidx` (`graphicidx`),
  INDEX `deciduous` (`deciduous`),
  INDEX `receiptno` (`receiptno`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
