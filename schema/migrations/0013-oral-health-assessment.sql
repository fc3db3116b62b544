-- Oral health assessment: the findings per tooth section, the practice's rating
-- table and the care codes a rating gives an assessment. The assessment itself
-- is a row of tblPerio.

CREATE TABLE IF NOT EXISTS `ToothSurfOHA` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `DummyIndex` INT NULL DEFAULT NULL,
  `FP17B HeaderIndex` INT NULL DEFAULT NULL,
  `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  `Type` VARCHAR(10) NULL DEFAULT NULL,
  `Tooth` VARCHAR(20) NULL DEFAULT NULL,
  `SurfNu` INT NULL DEFAULT NULL,
  `TeethNotationCount` INT NULL DEFAULT 0,
  `caripres` VARCHAR(50) NULL DEFAULT NULL,
  `stattoo` INT NULL DEFAULT NULL,
  `stattoosurf` VARCHAR(50) NULL DEFAULT NULL,
  `unerup` INT NULL DEFAULT NULL,
  `toores` INT NULL DEFAULT NULL,
  `Notes` TEXT NULL DEFAULT NULL,
  `Short Msg` VARCHAR(255) NULL DEFAULT NULL,
  `DateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DummyIndex` (`DummyIndex`, `Tooth`, `SurfNu`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tbl_ragmat` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `idx` INT NULL DEFAULT NULL,
  `ragdomain` VARCHAR(20) NULL DEFAULT NULL,
  `agerange` VARCHAR(20) NULL DEFAULT NULL,
  `cf` INT NULL DEFAULT NULL,
  `pf` INT NULL DEFAULT NULL,
  `pataction` TEXT NULL DEFAULT NULL,
  `dentaction` VARCHAR(255) NULL DEFAULT NULL,
  `icm` INT NULL DEFAULT NULL,
  `ureview` INT NULL DEFAULT NULL,
  `oreview` INT NULL DEFAULT NULL,
  `rag` INT NULL DEFAULT NULL,
  `thedatecreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Lookup` (`ragdomain`, `cf`, `pf`),
  INDEX `idx` (`idx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tbl_tmptstcode` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `perioid` INT NULL DEFAULT NULL,
  `patid` INT NULL DEFAULT NULL,
  `dentistid` INT NULL DEFAULT NULL,
  `code` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `perioid` (`perioid`, `code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The export finds an assessment by the claim number it is sent under.
ALTER TABLE `tblPerio` ADD INDEX IF NOT EXISTS `clrn` (`clrn`);

-- Current problems are a list of codes, each followed by "+", as the surface codes are.
ALTER TABLE `tblPerio` MODIFY `curprodes` VARCHAR(255) NULL DEFAULT NULL;
