-- Clinical notes: one row per saved entry, never deleted (voided instead).

CREATE TABLE IF NOT EXISTS `tblPatientNotes` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `PatientIndex` INT NULL DEFAULT NULL,
  `Notes` MEDIUMTEXT NULL DEFAULT NULL,
  `PDate` DATE NULL DEFAULT NULL,
  `void` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `PatientIndex` (`PatientIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
