-- The chart index sets, the fee scales and the map from treatment codes to
-- clinical data items.

-- The adult chart set; ChartIndexChild below is the child set. Each
-- connection charts on a temporary copy of one of them named ChartIndex.
CREATE TABLE IF NOT EXISTS `ChartIndexBK` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `GraphicNu` INT NOT NULL,
  `Materal` INT NOT NULL,
  `PrivateCode` VARCHAR(50) NULL DEFAULT NULL,
  `NHSCode` VARCHAR(50) NULL DEFAULT NULL,
  `Surface` INT NULL DEFAULT 0,
  `ChartNu` INT NULL DEFAULT NULL,
  `Instructions` VARCHAR(255) NULL DEFAULT NULL,
  `Type` VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  -- One row per graphic and material: the chart looks a graphic up by both.
  UNIQUE INDEX `GraphicMaterial` (`GraphicNu`, `Materal`),
  INDEX `NHSCode` (`NHSCode`),
  INDEX `PrivateCode` (`PrivateCode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `ChartIndexChild` LIKE `ChartIndexBK`;

-- One row per code and price band. The fee years are tables of this layout
-- named FeeScales<year> (England) and wFeeScales<year> (Wales); this table
-- without a year is the standing list a connection reads until it builds its
-- working copy (a temporary table of the same name) from a year.
CREATE TABLE IF NOT EXISTS `FeeScales` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Code` VARCHAR(50) NULL DEFAULT NULL,
  `Dentist Fee` DECIMAL(19,4) NULL DEFAULT 0,
  `patient Charges` DECIMAL(19,4) NULL DEFAULT 0,
  `ScaleCode` VARCHAR(50) NULL DEFAULT NULL,
  `DentistMax` DECIMAL(19,4) NULL DEFAULT 0,
  `PatientMax` DECIMAL(19,4) NULL DEFAULT 0,
  `ShortCode` VARCHAR(255) NULL DEFAULT NULL,
  `SectionCode` VARCHAR(50) NULL DEFAULT NULL,
  `Enable` INT NULL DEFAULT -1,
  `Type` VARCHAR(10) NULL DEFAULT NULL,
  `Cat Code` VARCHAR(1) NULL DEFAULT NULL,
  `ToothMask` VARCHAR(50) NULL DEFAULT NULL,
  `Instruction Text` TEXT NULL DEFAULT NULL,
  `Date` DATE NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  `RPA` INT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  INDEX `Code` (`Code`),
  INDEX `Type` (`Type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Which clinical data item a treatment code counts towards.
CREATE TABLE IF NOT EXISTS `tblclinicalcodemap` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Code` VARCHAR(50) NOT NULL,
  `MapCode` VARCHAR(10) NOT NULL,
  `MapCatCode` VARCHAR(1) NULL DEFAULT NULL,
  `Cat Code` VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Code` (`Code`),
  INDEX `MapCode` (`MapCode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
