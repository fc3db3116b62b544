-- Sundry sales to patients: one header per sale.

CREATE TABLE IF NOT EXISTS `tblsundryhdr` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Patid` INT NULL DEFAULT NULL,
  `treatmnt_idx` INT NULL DEFAULT NULL,
  `transaction_idx` INT NULL DEFAULT NULL,
  `Description` VARCHAR(255) NULL DEFAULT 'Sundry items purchased by patient',
  `total` DECIMAL(19,4) NULL DEFAULT 0,
  `pkg_total` DECIMAL(19,4) NULL DEFAULT 0,
  `Date` DATE NULL DEFAULT NULL,
  `CostPool` VARCHAR(10) NULL DEFAULT NULL,
  `ispackage` INT NULL DEFAULT 0,
  `DentistId` INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Patid` (`Patid`),
  INDEX `treatmnt_idx` (`treatmnt_idx`),
  INDEX `transaction_idx` (`transaction_idx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
