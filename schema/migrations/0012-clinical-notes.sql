-- Clinical notes: the practitioners' note templates, and the patient's alert
-- text that the notes window shows.

CREATE TABLE IF NOT EXISTS `tblClinicalNotesCustom` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Title` VARCHAR(100) NULL DEFAULT NULL,
  `MsgNote` TEXT NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  `TheDentist` INT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `TheDentist` (`TheDentist`, `Title`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

ALTER TABLE `Employee Data` ADD COLUMN IF NOT EXISTS `Location` VARCHAR(255) NULL DEFAULT NULL;
