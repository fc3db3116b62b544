-- The find-patient window's searches: a table of surnames kept by triggers,
-- and a narrow, indexed copy of each address for the street search.

-- The address lines, town, county and post code in lower case, one per
-- line, for the street search: a scan of this narrow index instead of the
-- wide rows, and a comparison of bytes instead of six of text.
ALTER TABLE `Employee Data`
  ADD COLUMN IF NOT EXISTS `Search Address` VARBINARY(3000) AS (LOWER(CONCAT_WS('\n', `Address1`, `Address2`,
    `Address3`, `Town`, `County`, `Post Code`))) PERSISTENT AFTER `Department`,
  ADD INDEX IF NOT EXISTS `Search Address` (`Search Address`);

-- Every surname of `Employee Data` (compared as the table compares them:
-- without regard to case or accents) with the number of rows that carry it.
-- The triggers below keep it whoever writes the table, this program or
-- another. The surname search looks for its text among these names, a few
-- thousand, rather than in every row, and adds up the count. `Search Key` is
-- the surname with all but its letters and digits taken out, so that
-- O'Connor, O’Connor and OConnor meet.
CREATE TABLE IF NOT EXISTS `tblSurnames` (
  `Surname` VARCHAR(100) NOT NULL,
  `Search Key` VARCHAR(100) AS (REGEXP_REPLACE(`Surname`, '[^[:alnum:]]+', '')) PERSISTENT,
  `People` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`Surname`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TRIGGER IF NOT EXISTS `Employee Data surname added` AFTER INSERT ON `Employee Data` FOR EACH ROW
  INSERT INTO `tblSurnames` (`Surname`, `People`) SELECT NEW.`Surname`, 1 FROM DUAL WHERE NEW.`Surname` IS NOT NULL
  ON DUPLICATE KEY UPDATE `People` = `People` + 1;

CREATE TRIGGER IF NOT EXISTS `Employee Data surname removed` AFTER DELETE ON `Employee Data` FOR EACH ROW
  UPDATE `tblSurnames` SET `People` = `People` - 1 WHERE `Surname` = OLD.`Surname`;

CREATE TRIGGER IF NOT EXISTS `Employee Data surname left` AFTER UPDATE ON `Employee Data` FOR EACH ROW
  UPDATE `tblSurnames` SET `People` = `People` - 1
  WHERE `Surname` = OLD.`Surname` AND NOT (OLD.`Surname` <=> NEW.`Surname`);

CREATE TRIGGER IF NOT EXISTS `Employee Data surname taken` AFTER UPDATE ON `Employee Data` FOR EACH ROW
  FOLLOWS `Employee Data surname left`
  INSERT INTO `tblSurnames` (`Surname`, `People`) SELECT NEW.`Surname`, 1 FROM DUAL
  WHERE NEW.`Surname` IS NOT NULL AND NOT (OLD.`Surname` <=> NEW.`Surname`)
  ON DUPLICATE KEY UPDATE `People` = `People` + 1;

-- The surnames of rows already there (the triggers count from here on).
INSERT INTO `tblSurnames` (`Surname`, `People`)
  SELECT `Surname`, COUNT(*) FROM `Employee Data` WHERE `Surname` IS NOT NULL GROUP BY `Surname`
  ON DUPLICATE KEY UPDATE `People` = VALUES(`People`);
