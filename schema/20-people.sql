-- One table for every person and body the practice deals with, and its companions.

CREATE TABLE IF NOT EXISTS `Employee Data` (
  `Employee ID` INT NOT NULL AUTO_INCREMENT,
  `Payroll ID` INT NOT NULL,
  `Type` VARCHAR(50) NULL DEFAULT NULL,
  `Title` VARCHAR(20) NULL DEFAULT NULL,
  `Forenames` VARCHAR(100) NULL DEFAULT NULL,
  `Surname` VARCHAR(100) NULL DEFAULT NULL,
  `Known As` VARCHAR(100) NULL DEFAULT NULL,
  `Previous Surname` VARCHAR(100) NULL DEFAULT NULL,
  `Sex` VARCHAR(10) NULL DEFAULT NULL,
  `Date of Birth` DATE NULL DEFAULT NULL,
  `Address1` VARCHAR(100) NULL DEFAULT NULL,
  `Address2` VARCHAR(100) NULL DEFAULT NULL,
  `Address3` VARCHAR(100) NULL DEFAULT NULL,
  `Town` VARCHAR(100) NULL DEFAULT NULL,
  `County` VARCHAR(100) NULL DEFAULT NULL,
  `Post Code` VARCHAR(20) NULL DEFAULT NULL,
  `Country` VARCHAR(60) NULL DEFAULT NULL,
  `Telephone No` VARCHAR(40) NULL DEFAULT NULL,
  `Mobile No` VARCHAR(40) NULL DEFAULT NULL,
  `Fax` VARCHAR(40) NULL DEFAULT NULL,
  `Business No` VARCHAR(40) NULL DEFAULT NULL,
  `Emergency Phone` VARCHAR(40) NULL DEFAULT NULL,
  `E-Mail` VARCHAR(150) NULL DEFAULT NULL,
  `Health Service Number` VARCHAR(30) NULL DEFAULT NULL,
  `National Insurance No` VARCHAR(20) NULL DEFAULT NULL,
  `Contract` VARCHAR(100) NULL DEFAULT NULL,
  `TheDentist` INT NULL DEFAULT NULL,
  `New Pin` VARCHAR(20) NULL DEFAULT NULL,
  `Medical Protection Number` VARCHAR(40) NULL DEFAULT NULL,
  `Verify New Pin` INT NULL DEFAULT NULL,
  `prevdentnu` INT NULL DEFAULT NULL,
  `Consult Doctor` VARCHAR(150) NULL DEFAULT NULL,
  `Doctor Name` VARCHAR(150) NULL DEFAULT NULL,
  `Doctor Address 1` VARCHAR(100) NULL DEFAULT NULL,
  `Doctor Address 2` VARCHAR(100) NULL DEFAULT NULL,
  `Doctor Address 3` VARCHAR(100) NULL DEFAULT NULL,
  `Doctor Telephone` VARCHAR(40) NULL DEFAULT NULL,
  `Ethnic Group` VARCHAR(50) NULL DEFAULT NULL,
  `usofeng` VARCHAR(50) NULL DEFAULT NULL,
  `parguasur` VARCHAR(100) NULL DEFAULT NULL,
  `parguafn` VARCHAR(100) NULL DEFAULT NULL,
  `Reports To` VARCHAR(20) NULL DEFAULT NULL,
  `Department` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`Employee ID`),
  UNIQUE INDEX `Payroll ID` (`Payroll ID`),
  -- Each covers the columns its readers take, in the order they want them,
  -- so that none reads the wide rows or sorts: the patient pick list (pages
  -- of patients in name order), and the surname search and letter filter.
  INDEX `TypeSurname` (`Type`, `Surname`, `Forenames`, `Payroll ID`, `Title`, `Date of Birth`, `Address1`),
  INDEX `Surname` (`Surname`, `Forenames`, `Payroll ID`, `Title`, `Date of Birth`, `Address1`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Staff` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Staff` VARCHAR(50) NOT NULL,
  `SType` VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  UNIQUE INDEX `Staff` (`Staff`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Ethnic Groups` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Ethnic Group` VARCHAR(100) NULL DEFAULT NULL,
  `Code` VARCHAR(10) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblOrganisation` (
  `Organisation ID` INT NOT NULL AUTO_INCREMENT,
  `Organisation` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`Organisation ID`),
  INDEX `Organisation` (`Organisation`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblPosition` (
  `Position id` INT NOT NULL AUTO_INCREMENT,
  `Position` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`Position id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblCategories` (
  `ID` INT NOT NULL AUTO_INCREMENT,
  `Category` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblDepartment` (
  `Department ID` INT NOT NULL AUTO_INCREMENT,
  `Department` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`Department ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `tblContacts2` (
  `Contact ID` INT NOT NULL AUTO_INCREMENT,
  `patientIndex` INT NULL DEFAULT NULL,
  `Account No` VARCHAR(50) NULL DEFAULT NULL,
  `Mail/Day` VARCHAR(50) NULL DEFAULT NULL,
  `Day` VARCHAR(50) NULL DEFAULT NULL,
  `Department ID` INT NULL DEFAULT NULL,
  `Organisation ID` INT NULL DEFAULT NULL,
  `Category ID` INT NULL DEFAULT NULL,
  `Position ID` INT NULL DEFAULT NULL,
  `Direct Line` VARCHAR(40) NULL DEFAULT NULL,
  `Direct Fax` VARCHAR(40) NULL DEFAULT NULL,
  `LastMail` DATE NULL DEFAULT NULL,
  `CampaignID` INT NULL DEFAULT NULL,
  `Recall_Level` INT NULL DEFAULT NULL,
  `RecallFrequency` INT NULL DEFAULT NULL,
  `LastVisitDate` DATE NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`Contact ID`),
  INDEX `patientIndex` (`patientIndex`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
