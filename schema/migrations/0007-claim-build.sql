-- Sending claims: the record of every claim built into a transmission file,
-- the claim versions the payment authority accepts, the send screen's working
-- copies of a dentist's claims, and the assessment appointments that the
-- appointment book leaves for transmission.

-- One row per claim ever built; each build rewrites the claim's row.
CREATE TABLE IF NOT EXISTS `ClaimBuild` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `ClaimNo` INT NOT NULL,
  `SerialNo` INT NULL DEFAULT NULL,
  `BuildDate` DATE NULL DEFAULT NULL,
  `FileNo` INT NULL DEFAULT NULL,
  `DateSent` DATE NULL DEFAULT NULL,
  `BuildNo` INT NULL DEFAULT NULL,
  `ErrorNo` INT NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE INDEX `ClaimNo` (`ClaimNo`),
  INDEX `FileNo` (`FileNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The claim versions that may be sent; a claim whose `version no` has no row
-- here is not offered for sending.
CREATE TABLE IF NOT EXISTS `ClaimDPB` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `VersionNo` VARCHAR(10) NOT NULL,
  `Description` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE INDEX `VersionNo` (`VersionNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO `ClaimDPB` (`VersionNo`, `Description`)
  SELECT '1', 'Claim message version 1' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `ClaimDPB` WHERE `VersionNo` = '1');
INSERT INTO `ClaimDPB` (`VersionNo`, `Description`)
  SELECT '2', 'Claim message version 2' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `ClaimDPB` WHERE `VersionNo` = '2');

-- The send screen's copies of a dentist's claims (FP17 forms and assessments),
-- emptied and refilled for the dentist whenever the screen opens.
CREATE TABLE IF NOT EXISTS `claimheadertemp` LIKE `Claim Header`;
CREATE TABLE IF NOT EXISTS `claimheaderOHAtemp` LIKE `Claim Header`;

-- The claims of a build between writing its file and marking them sent.
CREATE TABLE IF NOT EXISTS `ClaimsBuilt` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `ClaimNo` INT NULL DEFAULT NULL,
  `DentistNo` INT NULL DEFAULT NULL,
  `Error` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DentistClaim` (`DentistNo`, `ClaimNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Assessment appointments, written by the practice's appointment book.
-- `status`: 0 new, 1 chosen for a claim, 2 linked to a claim (`clrn`), 3 sent.
CREATE TABLE IF NOT EXISTS `tblappt_oha` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `patid` INT NULL DEFAULT NULL,
  `dentistid` INT NULL DEFAULT NULL,
  `clrn` INT NULL DEFAULT NULL,
  `status` INT NOT NULL DEFAULT 0,
  `void` INT NOT NULL DEFAULT 0,
  `apptdate` DATE NULL DEFAULT NULL,
  `appttime` TIME NULL DEFAULT NULL,
  `apptdur` INT NULL DEFAULT NULL,
  `appttype` VARCHAR(20) NULL DEFAULT NULL,
  `ptatt` VARCHAR(10) NULL DEFAULT NULL,
  `ohanonatt` VARCHAR(50) NULL DEFAULT NULL,
  `patrefcc` VARCHAR(50) NULL DEFAULT NULL,
  `apptcom` VARCHAR(255) NULL DEFAULT NULL,
  `apptnoncom` VARCHAR(255) NULL DEFAULT NULL,
  `FP17startdate` DATE NULL DEFAULT NULL,
  `FP17enddate` DATE NULL DEFAULT NULL,
  `clrnlink` INT NULL DEFAULT NULL,
  `cpclosecomplete` VARCHAR(10) NULL DEFAULT NULL,
  `cpclosedate` DATE NULL DEFAULT NULL,
  `cpnoncomreason` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DentistDue` (`dentistid`, `status`, `void`, `apptdate`),
  INDEX `clrn` (`clrn`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The days the send screen's selection by age starts from.
INSERT INTO `tblGlobalSysConfig` (`Item`, `TextValue`, `NumberValue`, `Local`)
  SELECT 'claimNODs', 'Used within Claims Send', 0, 0 FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `tblGlobalSysConfig` WHERE `Item` = 'claimNODs');
