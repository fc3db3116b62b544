-- Assessment claims of the pilot contract, ready for the assessment build of
-- Dr Ashworth's (dentist 2) Claims Send window: the first two of her patients
-- numbered 140 to 159 each have a claim selected for sending (`Status` 11,
-- form BCDS1, numbers from the ClaimNo counter), the claim's appointments
-- (`tblappt_oha`, linked: status 2) and its assessment in `tblPerio`:
--   id 901  routine assessment (ohatyp 1) of the first patient,
--   id 902  urgent assessment (ohatyp 3) of the second,
-- with their tooth findings ("F550") and proposed treatment in `ToothSurfOHA`.
-- The documents are written beside the interchange files.

CREATE TEMPORARY TABLE demo_assessed AS
SELECT ROW_NUMBER() OVER (ORDER BY f.PatientNu) AS n, f.PatientNu AS patient, f.id AS form,
  f.CurrentTmntHdrIndex AS course,
  (SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'ClaimNo') + ROW_NUMBER() OVER (ORDER BY f.PatientNu) - 1
    AS claim
FROM `FP17B Header` f
WHERE f.`Dentist Name` = 2 AND f.PatientNu BETWEEN 140 AND 159
ORDER BY f.PatientNu LIMIT 2;

INSERT INTO `Claim Header` (`Claim id`, `id`, `Treatment HeaderIndex`, `version no`, `Status`, `void`, ResubmissionCount,
  submission, FormUsed, PatientIndex, PatientNu, DateCreated, `Acceptance Date`, `Dentist Name`, `Dentist Title`,
  `Dentist Forename`, `Dentist Surname`, `Contract Number`, PTitle, PSurname, `PFirst Forename`, PPreviousSurname,
  `PAddress 1`, `PAddress 2`, `PAddress 3`, PTown, PCounty, PPostcode, PDOB, PSex, `PNHS Number`, `Dentist Fees`,
  `Patient Charges`)
SELECT a.claim, a.form, a.course, '1', 11, 0, 0, 1, 'BCDS1', f.PatientIndex, f.PatientNu,
  DATE_SUB(CURDATE(), INTERVAL 7 DAY), DATE_SUB(CURDATE(), INTERVAL 7 DAY), f.`Dentist Name`, f.`Dentist Title`,
  f.`Dentist Forename`, f.`Dentist Surname`, f.`Contract Number`, f.PTitle, f.PSurname, f.`PFirst Forename`,
  f.PPreviousSurname, f.`PAddress 1`, f.`PAddress 2`, f.`PAddress 3`, f.PTown, f.PCounty, f.PPostcode, f.PDOB,
  f.PSex, f.`PNHS Number`, 0, 0
FROM demo_assessed a INNER JOIN `FP17B Header` f ON f.id = a.form
ORDER BY a.n;

UPDATE tblGlobalSysConfig SET NumberValue = NumberValue + (SELECT COUNT(*) FROM demo_assessed)
WHERE Item = 'ClaimNo';

-- The assessment a week ago, attended; the urgent patient missed one the week before.
INSERT INTO tblappt_oha (patid, dentistid, clrn, status, void, apptdate, appttime, apptdur, appttype, ptatt,
  ohanonatt, apptcom, FP17startdate, cpclosecomplete)
SELECT patient, 2, claim, 2, 0, DATE_SUB(CURDATE(), INTERVAL 7 DAY), '09:30:00', 30, '1', 'True', NULL,
  IF(n = 1, 'Routine assessment & review', 'Pain lower right <3 days'), DATE_SUB(CURDATE(), INTERVAL 7 DAY), 'False'
FROM demo_assessed;
INSERT INTO tblappt_oha (patid, dentistid, clrn, status, void, apptdate, appttime, apptdur, appttype, ptatt,
  ohanonatt, cpclosecomplete)
SELECT patient, 2, claim, 2, 0, DATE_SUB(CURDATE(), INTERVAL 14 DAY), '16:10:00', 20, '2', 'False', '1', 'False'
FROM demo_assessed WHERE n = 2;

INSERT INTO tblPerio (id, ChartIndex, TntHdrIdx, Patid, `Type`, clrn, theDateCreated,
  Sector1, Sector2, Sector3, Sector4, Sector5, Sector6, SColor1, SColor2, SColor3, SColor4, SColor5, SColor6,
  ohatyp, patatt, patchoi, urgcasaca, urgcasapc, medhist, asunca, sinsep, edentate, orthoassess, declaration,
  extexam, softisass, plaqcon, reslev, toosurlos, curprodes, curprodes_other,
  patfactor, periopatfactor, stpatfactor, tslpatfactor, ragcar, ragper, ragts, ragst, ragcarovri, ragcarovrireaval,
  ragcarovrirea, recint, icmint, icmreq, caplgiv, trplgiv, caretreareq, adcareq, adcalev, adcacat, treaprob,
  referral, refreas, referredto, referredto_txt, referralSpecialty)
SELECT 900 + n, course, course, patient, 'BPE', claim, DATE_SUB(NOW(), INTERVAL 7 DAY),
  '1', '3', '2', '1', IF(n = 1, '0', '4'), '1', 0, 255, 0, 0, IF(n = 1, 0, 255), 0,
  IF(n = 1, 1, 3), 1, 1, IF(n = 1, 0, -1), 0, -1, 0, 0, 0, 0, -1,
  -1, 1, 2, 2, 1, IF(n = 1, '2+', '1+4+'), IF(n = 1, NULL, 'Swelling <2 days, "throbbing"'),
  2, 2, 1, 1, IF(n = 1, 2, 1), IF(n = 1, 2, 1), 3, 3, IF(n = 1, -1, 0), IF(n = 1, 1, NULL),
  IF(n = 1, 'Seen by hygienist & improving', NULL), IF(n = 1, 12, 3), IF(n = 1, 6, 3), IF(n = 1, 0, -1),
  -1, -1, 1, IF(n = 1, 0, -1), IF(n = 1, NULL, 1), IF(n = 1, NULL, 2), IF(n = 1, NULL, 3),
  IF(n = 1, 0, -1), IF(n = 1, NULL, 1), IF(n = 1, NULL, 4), IF(n = 1, NULL, 'Leeds Dental Institute'),
  IF(n = 1, NULL, 2)
FROM demo_assessed;

-- Findings per tooth section (teeth stored as numbers: 36 is the lower left
-- first molar) and the treatment proposed on sections.
INSERT INTO ToothSurfOHA (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, `Type`, Tooth, SurfNu, caripres, stattoo,
  stattoosurf, unerup, toores, DateCreated)
SELECT 900 + a.n, a.form, s.code, '99', s.tooth, s.section, s.caries, s.state, s.states, s.unerupted, s.restoration,
  DATE_SUB(NOW(), INTERVAL 7 DAY)
FROM demo_assessed a INNER JOIN (
  SELECT 1 AS n, 1 AS k, 'F550' AS code, '36' AS tooth, 5 AS section, '2+' AS caries, NULL AS state, '1+' AS states,
    0 AS unerupted, NULL AS restoration
  UNION ALL SELECT 1, 2, 'F550', '46', 4, '1+3+', NULL, NULL, 0, 2
  UNION ALL SELECT 1, 3, 'F550', '46', 5, NULL, 1, '2+', 0, NULL
  UNION ALL SELECT 1, 4, 'F550', '18', 5, NULL, NULL, NULL, -1, NULL
  UNION ALL SELECT 1, 5, '1401', '46', 4, NULL, NULL, NULL, 0, NULL
  UNION ALL SELECT 1, 6, '1401', '46', 5, NULL, NULL, NULL, 0, NULL
  UNION ALL SELECT 2, 7, 'F550', '47', 5, '4+', 2, '3+', 0, NULL
  UNION ALL SELECT 2, 8, 'F550', '11', 2, NULL, NULL, '1+', 0, 1
  UNION ALL SELECT 2, 9, '1501', '47', 5, NULL, NULL, NULL, 0, NULL
) s ON s.n = a.n
ORDER BY a.n, s.k;

DROP TEMPORARY TABLE demo_assessed;

INSERT INTO tblSysConfig_default (Item, textvalue, NumberValue, `local`, theDateCreated) VALUES
  ('WebFilePathTxTransmission', 'transmission/', 0, 0, NOW());
