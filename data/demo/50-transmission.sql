-- Sending claims in the demo practice: the first waiting claim of each dentist
-- is selected for the next transmission, and a new workstation sends to and
-- receives from folders inside its own data folder, as a test site.

CREATE TEMPORARY TABLE demo_selected AS
SELECT `Dentist Name` AS dentist, MIN(`Claim id`) AS claim
FROM `Claim Header` WHERE `Status` = 0 AND `void` = 0 GROUP BY `Dentist Name`;

UPDATE `Claim Header` c INNER JOIN demo_selected s ON s.claim = c.`Claim id` AND s.dentist = c.`Dentist Name`
SET c.`Status` = 1;

DROP TEMPORARY TABLE demo_selected;

INSERT INTO tblSysConfig_default (Item, textvalue, NumberValue, `local`, theDateCreated) VALUES
  ('FilePathTxTransmission', 'transmission/', 0, 0, NOW()),
  ('FilePathRxTransmission', 'receive/', 0, 0, NOW()),
  ('FileArchiveRx', 'receive/archive/', 0, 0, NOW()),
  ('Practice SiteNo', '10234', 0, 0, NOW()),
  ('RevisionLevel', '3', 0, 0, NOW()),
  ('TxTestMode', 'T', 0, 0, NOW());
