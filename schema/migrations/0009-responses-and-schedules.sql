-- What the payment authority sends back: one row per stored segment of its
-- response and schedule files, the wording of its response codes, and the
-- files already stored (by their content) so a file is never stored twice.

CREATE TABLE IF NOT EXISTS `Report` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `DateSent` DATE NULL DEFAULT NULL,
  `Filename` VARCHAR(255) NULL DEFAULT NULL,
  `SerialNo` VARCHAR(30) NULL DEFAULT NULL,
  `Type` VARCHAR(3) NULL DEFAULT NULL,
  `Contract` VARCHAR(100) NULL DEFAULT NULL,
  `ClaimNo` VARCHAR(20) NULL DEFAULT NULL,
  `Code` VARCHAR(20) NULL DEFAULT NULL,
  `Message` TEXT NULL DEFAULT NULL,
  `RMessage` TEXT NULL DEFAULT NULL,
  `PatDetails` VARCHAR(255) NULL DEFAULT NULL,
  `USerialNo` VARCHAR(60) NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  `Archived` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  INDEX `TypeArchived` (`Type`, `Archived`),
  INDEX `SerialNo` (`SerialNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Response` (
  `Code` VARCHAR(20) NOT NULL,
  `Message` TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`Code`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `ReceivedFile` (
  `Checksum` CHAR(64) NOT NULL,
  `Filename` VARCHAR(255) NULL DEFAULT NULL,
  `SerialNo` VARCHAR(30) NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`Checksum`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
