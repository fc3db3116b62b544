-- Settings, login accounts, the log of who is where, reminders and the menu.

CREATE TABLE IF NOT EXISTS `tblGlobalSysConfig` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Item` VARCHAR(100) NOT NULL,
  `TextValue` VARCHAR(255) NULL DEFAULT NULL,
  `NumberValue` INT NULL DEFAULT NULL,
  `Local` INT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  INDEX `Item` (`Item`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblSysConfig_default` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Item` VARCHAR(100) NOT NULL,
  `textvalue` VARCHAR(255) NULL DEFAULT NULL,
  `NumberValue` INT NULL DEFAULT NULL,
  `local` INT NULL DEFAULT 0,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Item` (`Item`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Server-side copies of workstation settings kept by the maintenance tools.
CREATE TABLE IF NOT EXISTS `tblSysConfig` LIKE `tblSysConfig_default`;
CREATE TABLE IF NOT EXISTS `SysConfig` LIKE `tblSysConfig_default`;

CREATE TABLE IF NOT EXISTS `Person` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Name` VARCHAR(50) NULL DEFAULT NULL,
  -- An Argon2id hash string, never the password itself.
  `Password` VARCHAR(255) NULL DEFAULT NULL,
  `Level` INT NULL DEFAULT NULL,
  `EmployeeIndex` INT NULL DEFAULT NULL,
  `ShowDays` INT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  INDEX `EmployeeIndex` (`EmployeeIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblLogManager` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Payroll_ID` INT NULL DEFAULT NULL,
  `Name` VARCHAR(255) NULL DEFAULT NULL,
  `Module` VARCHAR(255) NULL DEFAULT NULL,
  `AccessLevel` INT NULL DEFAULT NULL,
  `Message` TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `Payroll_ID` (`Payroll_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `ImptDays` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `day` DATE NULL DEFAULT NULL,
  `Duration` VARCHAR(10) NULL DEFAULT NULL,
  `OwnerId` INT NULL DEFAULT 0,
  `Description` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblSwitchboardItemsFull` (
  `SwitchboardID` INT(11) NOT NULL,
  `ItemNumber` SMALLINT(6) NOT NULL,
  `ItemText` VARCHAR(255) NULL DEFAULT NULL,
  `Command` SMALLINT(6) NULL DEFAULT NULL,
  `Argument` VARCHAR(250) NULL DEFAULT NULL,
  `AccessLevel` INT(11) NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`SwitchboardID`, `ItemNumber`)
) COLLATE='latin1_swedish_ci' ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `tblSwitchboardItemsFullBK` LIKE `tblSwitchboardItemsFull`;
CREATE TABLE IF NOT EXISTS `tblSwitchboardItems` LIKE `tblSwitchboardItemsFull`;

-- Opened at start-up as the probe that the linked database is a practice database.
CREATE TABLE IF NOT EXISTS `tblTablesHeld` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TableName` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Copyright Agreement` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Note` TEXT NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
