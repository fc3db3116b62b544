-- The audit trail: who changed a claim, a posting, a clinical note or a
-- medical history, from which workstation and when. Triggers write it, so
-- every path that changes those tables is recorded, this program's or
-- another's. The program names its user and workstation in the session
-- variables @kest_user and @kest_workstation; without them the database
-- account stands in.

CREATE TABLE IF NOT EXISTS `tblAuditTrail` (
  `id` BIGINT NOT NULL AUTO_INCREMENT,
  `When` DATETIME(3) NOT NULL,
  `User` VARCHAR(100) NOT NULL,
  `Workstation` VARCHAR(100) NOT NULL DEFAULT '',
  `Area` VARCHAR(20) NOT NULL,
  `Record` INT NULL DEFAULT NULL,
  `Patient` INT NULL DEFAULT NULL,
  `Change` VARCHAR(500) NOT NULL,
  PRIMARY KEY (`id`),
  INDEX `When` (`When`),
  INDEX `AreaWhen` (`Area`, `When`),
  INDEX `Patient` (`Patient`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Rows are only ever added.
CREATE TRIGGER IF NOT EXISTS `Audit trail kept` BEFORE UPDATE ON `tblAuditTrail` FOR EACH ROW
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The audit trail cannot be changed.';
CREATE TRIGGER IF NOT EXISTS `Audit trail not deleted` BEFORE DELETE ON `tblAuditTrail` FOR EACH ROW
  SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The audit trail cannot be changed.';

-- Claims: made, their status, void and re-submission, removed.
CREATE TRIGGER IF NOT EXISTS `Claim Header audited made` AFTER INSERT ON `Claim Header` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Claim', NEW.`Claim id`,
          NEW.`PatientIndex`, CONCAT('claim made with status ', NEW.`Status`));
CREATE TRIGGER IF NOT EXISTS `Claim Header audited changed` AFTER UPDATE ON `Claim Header` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  SELECT NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Claim', NEW.`Claim id`,
         NEW.`PatientIndex`,
         CONCAT_WS('; ',
           IF(OLD.`Status` <=> NEW.`Status`, NULL, CONCAT('status ', OLD.`Status`, ' to ', NEW.`Status`)),
           IF(OLD.`void` <=> NEW.`void`, NULL, IF(NEW.`void` <> 0, 'voided', 'void undone')),
           IF(OLD.`ResubmissionCount` <=> NEW.`ResubmissionCount`, NULL,
              CONCAT('re-submission ', OLD.`ResubmissionCount`, ' to ', NEW.`ResubmissionCount`)))
  FROM DUAL
  WHERE NOT (OLD.`Status` <=> NEW.`Status`) OR NOT (OLD.`void` <=> NEW.`void`)
     OR NOT (OLD.`ResubmissionCount` <=> NEW.`ResubmissionCount`);
CREATE TRIGGER IF NOT EXISTS `Claim Header audited removed` AFTER DELETE ON `Claim Header` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Claim', OLD.`Claim id`,
          OLD.`PatientIndex`, CONCAT('claim removed (status ', OLD.`Status`, ')'));

-- Postings to patients' accounts.
CREATE TRIGGER IF NOT EXISTS `Transaction audited posted` AFTER INSERT ON `Transaction` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Posting', NEW.`id`,
          NEW.`AccountHolder`, CONCAT('posted ', COALESCE(NEW.`Item`, ''), ' ', COALESCE(NEW.`Cinout`, 0)));
CREATE TRIGGER IF NOT EXISTS `Transaction audited changed` AFTER UPDATE ON `Transaction` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Posting', NEW.`id`,
          NEW.`AccountHolder`, CONCAT('posting changed from ', COALESCE(OLD.`Item`, ''), ' ', COALESCE(OLD.`Cinout`, 0),
                                      ' to ', COALESCE(NEW.`Item`, ''), ' ', COALESCE(NEW.`Cinout`, 0)));
CREATE TRIGGER IF NOT EXISTS `Transaction audited removed` AFTER DELETE ON `Transaction` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Posting', OLD.`id`,
          OLD.`AccountHolder`, CONCAT('posting removed: ', COALESCE(OLD.`Item`, ''), ' ', COALESCE(OLD.`Cinout`, 0)));

-- Clinical notes: written, voided, changed, removed.
CREATE TRIGGER IF NOT EXISTS `Patient notes audited written` AFTER INSERT ON `tblPatientNotes` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Note', NEW.`id`,
          NEW.`PatientIndex`, 'note written');
CREATE TRIGGER IF NOT EXISTS `Patient notes audited changed` AFTER UPDATE ON `tblPatientNotes` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Note', NEW.`id`,
          NEW.`PatientIndex`,
          IF(NOT (OLD.`void` <=> NEW.`void`), IF(COALESCE(NEW.`void`, 0) <> 0, 'note voided', 'void undone'), 'note changed'));
CREATE TRIGGER IF NOT EXISTS `Patient notes audited removed` AFTER DELETE ON `tblPatientNotes` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Note', OLD.`id`,
          OLD.`PatientIndex`, 'note removed');

-- Medical histories: recorded, voided, answers changed, removed.
CREATE TRIGGER IF NOT EXISTS `Medical history audited recorded` AFTER INSERT ON `tblMedicalHistory` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Medical history', NEW.`id`,
          NEW.`Patid`, 'medical history recorded');
CREATE TRIGGER IF NOT EXISTS `Medical history audited changed` AFTER UPDATE ON `tblMedicalHistory` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Medical history', NEW.`id`,
          NEW.`Patid`,
          IF(NOT (OLD.`void` <=> NEW.`void`), IF(NEW.`void` <> 0, 'medical history voided', 'void undone'),
             'medical history changed'));
CREATE TRIGGER IF NOT EXISTS `Medical history audited removed` AFTER DELETE ON `tblMedicalHistory` FOR EACH ROW
  INSERT INTO `tblAuditTrail` (`When`, `User`, `Workstation`, `Area`, `Record`, `Patient`, `Change`)
  VALUES (NOW(3), COALESCE(@kest_user, USER()), COALESCE(@kest_workstation, ''), 'Medical history', OLD.`id`,
          OLD.`Patid`, 'medical history removed');

-- The trail is read from the Reports page by practice management.
INSERT INTO `tblSwitchboardItemsFull` (`SwitchboardID`, `ItemNumber`, `ItemText`, `Command`, `Argument`, `AccessLevel`, `theDateCreated`)
  SELECT 10, 9, 'Audit Trail', 4, 'frmAuditTrail', 7, NOW() FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `tblSwitchboardItemsFull` WHERE `SwitchboardID` = 10 AND `ItemNumber` = 9);
INSERT INTO `tblSwitchboardItemsFullBK` (`SwitchboardID`, `ItemNumber`, `ItemText`, `Command`, `Argument`, `AccessLevel`, `theDateCreated`)
  SELECT 10, 9, 'Audit Trail', 4, 'frmAuditTrail', 7, NOW() FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `tblSwitchboardItemsFullBK` WHERE `SwitchboardID` = 10 AND `ItemNumber` = 9);
