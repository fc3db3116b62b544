-- The print tables of course estimates and invoices, and the practice items
-- the print-outs read.
--
-- Each print rebuilds the course's rows (`DummyIndex`) and reads them back in
-- one transaction, so two workstations printing at once never mix rows: other
-- courses' rows are never touched, and a second print of the same course
-- waits for the first to finish. The index on `DummyIndex` keeps the locks on
-- the one course. Money is exact (DECIMAL) and text is utf8mb4, like every
-- other table: a description with any character fits.

-- The rows of each code of the course, before numbering and layout.
CREATE TABLE IF NOT EXISTS `tblcourseestimatesprint2` (
  `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  `DummyIndex` INT(11) NULL DEFAULT NULL,
  `Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `ShortCode` VARCHAR(250) NULL DEFAULT NULL,
  `Type` VARCHAR(50) NULL DEFAULT NULL,
  `theTstCount` INT(11) NULL DEFAULT NULL,
  `ct` VARCHAR(255) NULL DEFAULT NULL,
  `ct2` INT(11) NULL DEFAULT NULL,
  `Tooth` VARCHAR(255) NULL DEFAULT NULL,
  `DenFees` VARCHAR(255) NULL DEFAULT NULL,
  `PatChg` VARCHAR(255) NULL DEFAULT NULL,
  `Qty` VARCHAR(50) NULL DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A workstation that started before this version made the table with
-- floating-point money, Latin-1 text and a ten-character code.
ALTER TABLE `tblcourseestimatesprint2`
  CONVERT TO CHARACTER SET utf8mb4,
  MODIFY `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  MODIFY `Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  MODIFY `Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL;
CREATE INDEX IF NOT EXISTS `DummyIndex` ON `tblcourseestimatesprint2` (`DummyIndex`);

-- The print-out's rows in `ct2` order: headings, items, sub-totals and spaces.
CREATE TABLE IF NOT EXISTS `tblCourseEstimatesPrint` (
  `id` INT NOT NULL AUTO_INCREMENT,
  `TreatmentCode` VARCHAR(50) NULL DEFAULT NULL,
  `DummyIndex` INT NULL DEFAULT NULL,
  `Patient Charges` DECIMAL(19,4) NULL DEFAULT NULL,
  `TeethNotationCount` INT NULL DEFAULT NULL,
  `Dentist Fee` DECIMAL(19,4) NULL DEFAULT NULL,
  `ShortCode` VARCHAR(255) NULL DEFAULT NULL,
  `Type` VARCHAR(50) NULL DEFAULT NULL,
  `theTstCount` INT NULL DEFAULT NULL,
  `ct` VARCHAR(255) NULL DEFAULT NULL,
  `ct2` INT NULL DEFAULT NULL,
  `Tooth` VARCHAR(255) NULL DEFAULT NULL,
  `DenFees` VARCHAR(255) NULL DEFAULT NULL,
  `PatChg` VARCHAR(255) NULL DEFAULT NULL,
  `Qty` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  INDEX `DummyIndex` (`DummyIndex`, `ct2`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local)
SELECT * FROM (
  SELECT 'CourseEstimateShowNHSDentistFee' AS Item, 'Show the NHS dentist fee on the course screen' AS TextValue,
    0 AS NumberValue, 0 AS Local
  UNION ALL SELECT 'CourseInvoicePaymentStatment',
    'Payment is due within 30 days of the date of this invoice.', 0, 0
  UNION ALL SELECT 'CourseInvoiceThanksStatment', 'Thank you for choosing our practice.', 0, 0
) AS items
WHERE NOT EXISTS (SELECT 1 FROM tblGlobalSysConfig g WHERE g.Item = items.Item);
