-- Brings forward what older builds missed because they remember a file by its
-- path: files of the baseline that were edited after some practices had
-- already applied them. Every statement leaves a practice that already has
-- the change as it was.

-- The surname indexes cover the pick list and the surname search in their
-- own order (20-people.sql).
ALTER TABLE `Employee Data`
  DROP INDEX IF EXISTS `TypeSurname`,
  ADD INDEX `TypeSurname` (`Type`, `Surname`, `Forenames`, `Payroll ID`, `Title`, `Date of Birth`, `Address1`),
  DROP INDEX IF EXISTS `Surname`,
  ADD INDEX `Surname` (`Surname`, `Forenames`, `Payroll ID`, `Title`, `Date of Birth`, `Address1`);

-- Reception may open the deleted claims (45-claims-menu.sql).
UPDATE `tblSwitchboardItemsFull` SET `AccessLevel` = 3
  WHERE `Argument` = 'frmUndeleteClaims' AND `AccessLevel` = 4;
UPDATE `tblSwitchboardItemsFullBK` SET `AccessLevel` = 3
  WHERE `Argument` = 'frmUndeleteClaims' AND `AccessLevel` = 4;

-- The periodontal examination counter and the palette setting (45-chart.sql).
INSERT INTO `tblGlobalSysConfig` (`Item`, `TextValue`, `NumberValue`, `Local`)
  SELECT 'Perio', 'Last periodontal examination number', 0, 0 FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `tblGlobalSysConfig` WHERE `Item` = 'Perio');
INSERT INTO `tblGlobalSysConfig` (`Item`, `TextValue`, `NumberValue`, `Local`)
  SELECT 'additionalFillings', 'Other filling shapes on the chart palette (1) or in their own window (0)', 0, 0 FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `tblGlobalSysConfig` WHERE `Item` = 'additionalFillings');
