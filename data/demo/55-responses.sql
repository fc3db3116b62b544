-- What the payment authority has already sent the demo practice: an earlier
-- schedule that paid the claims now paid or in dispute, its response codes, a
-- response to each dentist's first claim still waiting, an acknowledgement and a bulletin. Two
-- newer files wait in the demo's receive folder (data/demo/receive).

-- The transmitted claims were built and sent three weeks ago.
INSERT INTO `ClaimBuild` (`ClaimNo`, `SerialNo`, `BuildDate`, `FileNo`, `DateSent`, `BuildNo`, `theDateCreated`)
SELECT c.`Claim id`, 1, DATE_SUB(CURDATE(), INTERVAL 21 DAY), 56, DATE_SUB(CURDATE(), INTERVAL 21 DAY), 1, NOW()
FROM `Claim Header` c
WHERE c.`Status` IN (2, 3, 4, 7) AND NOT EXISTS (SELECT 1 FROM `ClaimBuild` b WHERE b.`ClaimNo` = c.`Claim id`)
ORDER BY c.`Claim id`;

-- The earlier schedule paid them: in dispute, the patient charge taken differs.
UPDATE `Claim Header` SET `ScaleFeeRcv` = `Dentist Fees`,
  `Patient Charge Rcv` = IF(`Status` = 4, IF(`Patient Charges` > 5, `Patient Charges` - 5, `Patient Charges` + 5),
                            `Patient Charges`),
  `Return Date` = DATE_SUB(CURDATE(), INTERVAL 7 DAY)
WHERE `Status` IN (3, 4, 7);

INSERT INTO `Response` (`Code`, `Message`)
SELECT 'E101', 'Patient charge collected differs from the charge claimed' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM `Response` WHERE `Code` = 'E101');
INSERT INTO `Response` (`Code`, `Message`)
SELECT 'E305', 'Treatment item < needs the tooth it was given on' FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM `Response` WHERE `Code` = 'E305');

INSERT INTO `Report` (`DateSent`, `Filename`, `SerialNo`, `Type`, `Contract`, `ClaimNo`, `Code`, `Message`,
  `RMessage`, `PatDetails`, `USerialNo`, `theDateCreated`, `Archived`)
SELECT DATE_SUB(CURDATE(), INTERVAL 7 DAY), 'A0DPB900.rcv', '000900', 'ISP', LEFT(d.`Contract`, 14),
  LPAD(c.`Claim id`, 6, '0'), NULL,
  IF(c.`Status` = 4, 'FP17 PAID PATIENT CHARGE TAKEN DIFFERS', 'FP17 PAID'), 'SCH900 0',
  CONCAT(c.PTitle, '  ', c.PSurname, ' ', c.`PFirst Forename`), NULL, NOW(), IF(c.`Status` = 7, 1, 0)
FROM `Claim Header` c INNER JOIN `Employee Data` d ON d.`Payroll ID` = c.`Dentist Name`
WHERE c.`Status` IN (3, 4, 7) AND c.`void` = 0 ORDER BY c.`Claim id`;

INSERT INTO `Report` (`DateSent`, `Filename`, `SerialNo`, `Type`, `Contract`, `ClaimNo`, `Code`, `Message`,
  `RMessage`, `PatDetails`, `USerialNo`, `theDateCreated`, `Archived`)
SELECT DATE_SUB(CURDATE(), INTERVAL 7 DAY), 'A0DPB900.rcv', '000900', 'RSP', LEFT(d.`Contract`, 14),
  LPAD(c.`Claim id`, 6, '0'), NULL, 'Treatment item 1501 needs the tooth it was given on', NULL,
  CONCAT(c.PTitle, '  ', c.PSurname, ' ', c.`PFirst Forename`), NULL, NOW(), 0
FROM `Claim Header` c INNER JOIN `Employee Data` d ON d.`Payroll ID` = c.`Dentist Name`
WHERE c.`Claim id` IN (SELECT MIN(w.`Claim id`) FROM `Claim Header` w WHERE w.`Status` = 2 AND w.`void` = 0
                       GROUP BY w.`Dentist Name`)
ORDER BY c.`Claim id`;

INSERT INTO `Report` (`DateSent`, `Filename`, `SerialNo`, `Type`, `Contract`, `ClaimNo`, `Code`, `Message`,
  `RMessage`, `PatDetails`, `USerialNo`, `theDateCreated`, `Archived`) VALUES
  (DATE_SUB(CURDATE(), INTERVAL 7 DAY), 'A0DPB900.rcv', '055', 'UCI', '0', NULL, NULL,
   'File A0DPB055.Snd Acknowledged: For Site: 10234', NULL, NULL, 'A0DPB055.Snd', NOW(), 0),
  (DATE_SUB(CURDATE(), INTERVAL 7 DAY), 'A0DPB900.rcv', '000900', 'BUL', '0', NULL, NULL,
   'New fee scales apply to courses accepted from 1 April', NULL, NULL, NULL, NOW(), 0);

-- A new workstation receives from a folder inside its own data folder.
INSERT INTO tblSysConfig_default (Item, textvalue, NumberValue, `local`, theDateCreated)
SELECT 'FilePathRxTransmission', 'receive/', 0, 0, NOW() FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM tblSysConfig_default WHERE Item = 'FilePathRxTransmission');
INSERT INTO tblSysConfig_default (Item, textvalue, NumberValue, `local`, theDateCreated)
SELECT 'FileArchiveRx', 'receive/archive/', 0, 0, NOW() FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM tblSysConfig_default WHERE Item = 'FileArchiveRx');

-- The counters stand past that build, as the build itself leaves them.
UPDATE `tblGlobalSysConfig` SET `NumberValue` = GREATEST(COALESCE(`NumberValue`, 0), 57) WHERE `Item` = 'A0DPBx';
UPDATE `tblGlobalSysConfig` SET `NumberValue` = GREATEST(COALESCE(`NumberValue`, 0), 1) WHERE `Item` = 'ClaimBuildSerialNo';
