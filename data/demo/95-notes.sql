-- Demo clinical notes: each practitioner's note templates, an alert on a few
-- patients, and notes of past visits for the first forty patients, one of
-- them voided.

INSERT INTO `tblClinicalNotesCustom` (`Title`, `MsgNote`, `theDateCreated`, `TheDentist`) VALUES
  ('Examination', 'MH checked, no changes. Soft tissues NAD. BPE recorded. OHI given.', '2025-01-06 09:00:00', 2),
  ('Extraction', 'Consent obtained. LA: 2.2 ml Articaine 4% with 1:100,000 adrenaline. Tooth extracted whole, haemostasis achieved. Post-op instructions given.', '2025-01-06 09:05:00', 2),
  ('Amalgam filling', 'LA given. Caries removed, cavity lined. Amalgam placed and carved, occlusion checked.', '2025-01-06 09:10:00', 2),
  ('Examination', 'MH checked. Soft tissues NAD. Radiographs: 2 BW, no caries seen.', '2025-02-03 12:30:00', 3),
  ('Root canal, first visit', 'Rubber dam. Access, canals located and cleaned to working length. Ledermix dressing, temporary restoration.', '2025-02-03 12:35:00', 3),
  ('Scale and polish', 'Supra and subgingival scale, polish. OHI: interdental brushes ("TePe" size 2) twice daily.', '2025-03-10 14:00:00', 4),
  ('Fluoride varnish', 'Duraphat 22,600 ppm applied to all teeth. Advised no eating or drinking for 30 minutes.', '2025-03-10 14:05:00', 4);

UPDATE `Employee Data` SET `Location` = 'Latex allergy: use nitrile gloves' WHERE `Payroll ID` = 100;
UPDATE `Employee Data` SET `Location` = 'Anxious patient: allow extra time' WHERE `Payroll ID` IN (107, 121);
UPDATE `Employee Data` SET `Location` = 'Takes warfarin: check INR before extractions' WHERE `Payroll ID` = 116;

-- An examination for each of the first forty patients, and a visit after it for every third one.
INSERT INTO `tblPatientNotes` (`PatientIndex`, `Notes`, `PDate`, `void`)
SELECT `Payroll ID`, CONCAT(DATE_FORMAT(DATE_SUB('2026-11-02', INTERVAL (`Payroll ID` - 99) * 5 DAY), '%d/%m/%Y'),
  '  Practitioner Dr Helen Ashworth\r\nCurrent Session\r\nMH checked, no changes. Soft tissues NAD. BPE 1 1 1 / 1 1 1.\r\n',
  'Treatment plan discussed and agreed.'),
  DATE_SUB('2026-11-02', INTERVAL (`Payroll ID` - 99) * 5 DAY), 0
FROM `Employee Data` WHERE `Type` = 'Patient' AND `Payroll ID` BETWEEN 100 AND 139 ORDER BY `Payroll ID`;

INSERT INTO `tblPatientNotes` (`PatientIndex`, `Notes`, `PDate`, `void`)
SELECT `Payroll ID`, '02/12/2026  Practitioner Ms Ceri Llewellyn\r\nCurrent Session\r\nScale and polish. OHI given.',
  '2026-12-02', 0
FROM `Employee Data` WHERE `Type` = 'Patient' AND `Payroll ID` BETWEEN 100 AND 139 AND `Payroll ID` % 3 = 0 ORDER BY `Payroll ID`;

-- Written for the wrong patient, then voided.
INSERT INTO `tblPatientNotes` (`PatientIndex`, `Notes`, `PDate`, `void`) VALUES
  (100, CONCAT('IGNORE FOLLOWING ENTRY V O I D!!  2026-12-03 11:42:10  \n\n',
    '03/12/2026  Practitioner Dr Rajiv Mehta\r\nCurrent Session\r\nUL6 extracted.'), '2026-12-03', 1);
