-- Patients' accounts: the ledger of postings, its cost pools and payment
-- methods, the lines of sundry sales and the products sold.

-- One row per posting; rows are only ever added (a correction is a new row).
-- Charges are negative and payments positive on both sides. Amounts default
-- to 0; other programs of the practice may still leave them Null.
CREATE TABLE IF NOT EXISTS `Transaction` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `AccountHolder` INT NULL DEFAULT NULL,
  `Ref` INT NULL DEFAULT NULL,
  `TypeRef` INT NULL DEFAULT NULL,
  `Item` VARCHAR(255) NULL DEFAULT NULL,
  `Cinout` DECIMAL(19,4) NULL DEFAULT 0,
  `DCinout` DECIMAL(19,4) NULL DEFAULT 0,
  `Date` DATE NULL DEFAULT NULL,
  `Type` VARCHAR(100) NULL DEFAULT NULL,
  `CostPool` VARCHAR(10) NULL DEFAULT NULL,
  `DentistId` INT NULL DEFAULT NULL,
  `Payment Method` VARCHAR(50) NULL DEFAULT NULL,
  `Event` VARCHAR(50) NULL DEFAULT NULL,
  `Notes` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `AccountHolder` (`AccountHolder`, `Ref`, `TypeRef`),
  INDEX `Ref` (`Ref`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS `Cost Pool` (
  `CostPoolCode` VARCHAR(10) NOT NULL,
  `Description` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`CostPoolCode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Payment methods; the text column is `Methos`.
CREATE TABLE IF NOT EXISTS `Method` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `Methos` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The lines of a sundry sale (`tblsundryhdr`); `price` is what the line
-- charges: quantity x unit price less the discount.
CREATE TABLE IF NOT EXISTS `tblSundry_det` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `sundry_idx` INT NULL DEFAULT NULL,
  `treatmnt_idx` INT NULL DEFAULT NULL,
  `transaction_idx` INT NULL DEFAULT NULL,
  `patid` INT NULL DEFAULT NULL,
  `product_code` VARCHAR(50) NULL DEFAULT NULL,
  `product_desc` VARCHAR(255) NULL DEFAULT NULL,
  `qty` INT NULL DEFAULT 1,
  `price` DECIMAL(19,4) NULL DEFAULT 0,
  `Type` VARCHAR(20) NULL DEFAULT NULL,
  `status` INT NULL DEFAULT 0,
  `Date` DATE NULL DEFAULT NULL,
  `CostPool` VARCHAR(10) NULL DEFAULT NULL,
  `Notes` VARCHAR(255) NULL DEFAULT NULL,
  `theDateCreated` DATETIME NULL DEFAULT NULL,
  `DentistId` INT NULL DEFAULT NULL,
  `discount` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  INDEX `sundry_idx` (`sundry_idx`),
  INDEX `patid` (`patid`),
  INDEX `treatmnt_idx` (`treatmnt_idx`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The practice's products (kept with the stock program); sundries are group 100100.
CREATE TABLE IF NOT EXISTS `Products` (
  `Product Id` INT NOT NULL AUTO_INCREMENT,
  `Product Name` VARCHAR(50) NULL DEFAULT NULL,
  `English Name` VARCHAR(255) NULL DEFAULT NULL,
  `Unit Price` DECIMAL(19,4) NULL DEFAULT 0,
  `group id` INT NULL DEFAULT NULL,
  PRIMARY KEY (`Product Id`),
  INDEX `group id` (`group id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cost pools the program posts to, and the payment methods of a practice;
-- a second run adds none twice.
INSERT IGNORE INTO `Cost Pool` (`CostPoolCode`, `Description`) VALUES
  ('1020', 'NHS Treatment'),
  ('1021', 'NHS Treatment Payment By DPB'),
  ('1022', 'NHS Patient Charge Payment'),
  ('1030', 'Private Treatment'),
  ('1031', 'Private Treatment Payment'),
  ('1035', 'Sundry Sales');

INSERT INTO `Method` (`Methos`)
SELECT m.Methos FROM (
  SELECT 1 AS n, 'Cash' AS Methos UNION ALL SELECT 2, 'Cheque' UNION ALL SELECT 3, 'Debit Card'
  UNION ALL SELECT 4, 'Credit Card' UNION ALL SELECT 5, 'BACS' UNION ALL SELECT 6, 'Standing Order'
  UNION ALL SELECT 7, 'DBP BACS/Cheque') m
WHERE NOT EXISTS (SELECT 1 FROM `Method` x WHERE x.Methos = m.Methos)
ORDER BY m.n;
