-- Oral health assessments of the demo practice.
--
-- What other demo files may rely on:
--   * the option lists of every coded assessment column (tblGlobalSysConfig);
--   * the rating table tbl_ragmat, idx = domain * 1000 + cf * 100 + pf * 10 + age band
--     (domain 1 caries, 2 perio, 3 softtis, 4 tsl; age band 1 to 4 for caries, 0 otherwise);
--   * the care codes 3801 to 3842 in every demo fee year;
--   * patient 112's open course holds an assessment in progress: the course's BPE row of
--     tblPerio (answers given, not yet rated, clrn not set) with ToothSurfOHA rows on
--     16, 26 and 36, among them a proposed 1426 on 36.
--
-- Caries age ranges are read by position: a "<" third character admits ages below the
-- number in characters 4-5; otherwise characters 4-5 hold the lower bound and the digits
-- from character 7 on the upper one (none: no upper bound), both excluded. The four bands
-- below cover every age: 0-6, 7-15, 16-25, 26 and over.

-- ---- Option lists --------------------------------------------------------------------
INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES
  ('ohatyp', 'Oral health assessment', 1, 0),
  ('ohatyp', 'Oral health review', 2, 0),
  ('ohatyp', 'Urgent assessment', 3, 0),
  ('ohatyp', 'Interim care management', 4, 0),
  ('patatt', 'Regular attender', 1, 0),
  ('patatt', 'Irregular attender', 2, 0),
  ('patatt', 'First visit to the practice', 3, 0),
  ('patatt', 'Returning after more than two years', 4, 0),
  ('patchoi', 'NHS care', 1, 0),
  ('patchoi', 'Private care', 2, 0),
  ('patchoi', 'NHS and private care', 3, 0),
  ('caripres', 'No caries', 1, 0),
  ('caripres', 'Caries in enamel', 2, 0),
  ('caripres', 'Caries into dentine', 3, 0),
  ('caripres', 'Caries into the pulp', 4, 0),
  ('patfactor', 'No caries risk factors', 1, 0),
  ('patfactor', 'Some caries risk factors', 2, 0),
  ('patfactor', 'Many caries risk factors', 3, 0),
  ('preiopatfactor', 'No periodontal risk factors', 1, 0),
  ('preiopatfactor', 'Smoker or diabetic', 2, 0),
  ('preiopatfactor', 'Smoker and diabetic, or poor response to care', 3, 0),
  ('stpatfactor', 'No soft tissue risk factors', 1, 0),
  ('stpatfactor', 'Smoker or heavy drinker', 2, 0),
  ('stpatfactor', 'Smoker and heavy drinker', 3, 0),
  ('tslpatfactor', 'No erosive or grinding habits', 1, 0),
  ('tslpatfactor', 'Acidic diet, reflux or grinding', 2, 0),
  ('tslpatfactor', 'Grinding with an acidic diet or reflux', 3, 0),
  ('softisass', 'Healthy', 1, 0),
  ('softisass', 'Benign lesion to review', 2, 0),
  ('softisass', 'Suspicious lesion', 3, 0),
  ('toosurlos', 'Normal for age', 1, 0),
  ('toosurlos', 'Wear into dentine', 2, 0),
  ('toosurlos', 'Extensive wear, pulp near', 3, 0),
  ('plaqcon', 'Good', 1, 0),
  ('plaqcon', 'Fair', 2, 0),
  ('plaqcon', 'Poor', 3, 0),
  ('reslev', 'No restorations', 1, 0),
  ('reslev', 'A few restorations', 2, 0),
  ('reslev', 'Moderately restored', 3, 0),
  ('reslev', 'Heavily restored', 4, 0),
  ('curprodes', 'No current problem', 1, 0),
  ('curprodes', 'Pain', 2, 0),
  ('curprodes', 'Broken tooth or filling', 3, 0),
  ('curprodes', 'Bleeding gums', 4, 0),
  ('curprodes', 'Loose or broken denture', 5, 0),
  ('curprodes', 'Appearance', 6, 0),
  ('curprodes', 'Other (see description)', 7, 0),
  ('stattoo', 'Sound', 1, 0),
  ('stattoo', 'Restored', 2, 0),
  ('stattoo', 'Decayed', 3, 0),
  ('stattoo', 'Missing', 4, 0),
  ('stattoo', 'Crowned', 5, 0),
  ('stattoo', 'Root filled', 6, 0),
  ('stattoo', 'Implant', 7, 0),
  ('stattoosurf', 'Sound', 1, 0),
  ('stattoosurf', 'Restored', 2, 0),
  ('stattoosurf', 'Fractured', 3, 0),
  ('stattoosurf', 'Worn', 4, 0),
  ('stattoosurf', 'Sealed', 5, 0),
  ('ragcarovrireaval', 'Clinical judgement', 1, 0),
  ('ragcarovrireaval', 'Medical history', 2, 0),
  ('ragcarovrireaval', 'Social circumstances', 3, 0),
  ('ragcarovrireaval', 'History the factors do not show', 4, 0),
  ('ragperovrireaval', 'Clinical judgement', 1, 0),
  ('ragperovrireaval', 'Medical history', 2, 0),
  ('ragperovrireaval', 'Social circumstances', 3, 0),
  ('ragperovrireaval', 'History the factors do not show', 4, 0),
  ('ragstovrireaval', 'Clinical judgement', 1, 0),
  ('ragstovrireaval', 'Medical history', 2, 0),
  ('ragstovrireaval', 'Social circumstances', 3, 0),
  ('ragstovrireaval', 'History the factors do not show', 4, 0),
  ('ragtsovrireaval', 'Clinical judgement', 1, 0),
  ('ragtsovrireaval', 'Medical history', 2, 0),
  ('ragtsovrireaval', 'Social circumstances', 3, 0),
  ('ragtsovrireaval', 'History the factors do not show', 4, 0),
  ('recintovrireaval', 'Clinical judgement', 1, 0),
  ('recintovrireaval', 'Patient request', 2, 0),
  ('recintovrireaval', 'Medical history', 3, 0),
  ('recintovrireaval', 'Care plan not yet complete', 4, 0),
  ('icmintovrireaval', 'Clinical judgement', 1, 0),
  ('icmintovrireaval', 'Patient request', 2, 0),
  ('icmintovrireaval', 'Medical history', 3, 0),
  ('icmintovrireaval', 'Care plan not yet complete', 4, 0),
  ('icmreqreason', 'Caries risk', 1, 0),
  ('icmreqreason', 'Periodontal risk', 2, 0),
  ('icmreqreason', 'Tooth surface loss', 3, 0),
  ('icmreqreason', 'Soft tissue review', 4, 0),
  ('caretreareq', 'Prevention only', 1, 0),
  ('caretreareq', 'Routine treatment', 2, 0),
  ('caretreareq', 'Complex treatment', 3, 0),
  ('caretreareq', 'Urgent treatment', 4, 0),
  ('treaprob', 'Pain relieved', 1, 0),
  ('treaprob', 'Infection treated', 2, 0),
  ('treaprob', 'Temporary restoration placed', 3, 0),
  ('treaprob', 'Tooth extracted', 4, 0),
  ('treaprob', 'Advice only', 5, 0),
  ('adcacat', 'Endodontics', 1, 0),
  ('adcacat', 'Periodontics', 2, 0),
  ('adcacat', 'Prosthodontics', 3, 0),
  ('adcacat', 'Oral surgery', 4, 0),
  ('adcacat', 'Orthodontics', 5, 0),
  ('adcacat', 'Other (see description)', 6, 0),
  ('referralSpecialty', 'Oral surgery', 1, 0),
  ('referralSpecialty', 'Orthodontics', 2, 0),
  ('referralSpecialty', 'Restorative dentistry', 3, 0),
  ('referralSpecialty', 'Paediatric dentistry', 4, 0),
  ('referralSpecialty', 'Oral medicine', 5, 0),
  ('referralSpecialty', 'Special care dentistry', 6, 0),
  ('referredto', 'Community dental service', 1, 0),
  ('referredto', 'Dental hospital', 2, 0),
  ('referredto', 'Specialist practice', 3, 0),
  ('referredto', 'General medical practitioner', 4, 0),
  ('referredto', 'Other (see text)', 5, 0),
  ('refreas', 'Beyond the practice''s skills', 1, 0),
  ('refreas', 'Suspected malignancy', 2, 0),
  ('refreas', 'Medical history', 3, 0),
  ('refreas', 'Patient request', 4, 0);

-- ---- Care codes, in every demo fee year (the later years are copied from 2024) ----------
INSERT INTO `FeeScales2024` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`) VALUES
  ('3801', 0, 0, '0', 0, 0, 'Oral health advice', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3811', 0, 0, '0', 0, 0, 'Fluoride varnish', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3812', 0, 0, '0', 0, 0, 'Fissure sealants', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3813', 0, 0, '0', 0, 0, 'Diet advice and sugar diary', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3821', 0, 0, '0', 0, 0, 'Scale and polish with hygiene instruction', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3822', 0, 0, '0', 0, 0, 'Root surface debridement', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3831', 0, 0, '0', 0, 0, 'Soft tissue review in six weeks', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3832', 0, 0, '0', 0, 0, 'Urgent referral of a soft tissue lesion', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3841', 0, 0, '0', 0, 0, 'Tooth wear monitoring', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3842', 0, 0, '0', 0, 0, 'Study models of tooth wear', 'OHA', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0);
INSERT INTO `FeeScales2023` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`)
  SELECT `Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`, `ShortCode`, `SectionCode`,
    `Enable`, `Type`, `Cat Code`, `Instruction Text`, '2023-04-24', '2023-04-11 09:00:00', `RPA`
  FROM `FeeScales2024` WHERE `SectionCode` = 'OHA' ORDER BY `id`;
INSERT INTO `wFeeScales2024` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`)
  SELECT `Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`, `ShortCode`, `SectionCode`,
    `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`
  FROM `FeeScales2024` WHERE `SectionCode` = 'OHA' ORDER BY `id`;
INSERT INTO `wFeeScales2023` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`)
  SELECT `Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`, `ShortCode`, `SectionCode`,
    `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`
  FROM `FeeScales2023` WHERE `SectionCode` = 'OHA' ORDER BY `id`;
INSERT INTO `FeeScales` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`)
  SELECT `Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`, `ShortCode`, `SectionCode`,
    `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`
  FROM `FeeScales2024` WHERE `SectionCode` = 'OHA' ORDER BY `id`;

-- ---- The rating table ------------------------------------------------------------------
-- Green (rag 1) when both factors are lowest, red (3) when either is highest, else amber.
-- Intervals in months: green IC review open (99), recall 12 under 18 and 24 from 18;
-- amber 6, 6 and 12; red 3, 3 and 6.
INSERT INTO tbl_ragmat (idx, ragdomain, agerange, cf, pf, pataction, dentaction, icm, ureview, oreview, rag,
  thedatecreated)
SELECT d.code * 1000 + f.cf * 100 + f.pf * 10 + a.band, d.domain, a.agerange, f.cf, f.pf,
  ELT(r.rag, d.greenAdvice, d.amberAdvice, d.redAdvice), ELT(r.rag, d.greenCodes, d.amberCodes, d.redCodes),
  ELT(r.rag, 99, 6, 3), ELT(r.rag, 12, 6, 3), ELT(r.rag, 24, 12, 6), r.rag, '2024-03-20 09:00:00'
FROM (SELECT 1 AS code, 'caries' AS domain,
        'Brush twice a day with a fluoride toothpaste and keep sugary food to mealtimes.' AS greenAdvice,
        'Use a high fluoride toothpaste, spit and do not rinse, and cut down sugary snacks and drinks.' AS amberAdvice,
        'We need to see you often to stop new decay: follow the diet plan and use the toothpaste prescribed.' AS redAdvice,
        '3801' AS greenCodes, '3801+3811+3813' AS amberCodes, '3801+3811+3812+3813' AS redCodes
      UNION ALL SELECT 2, 'perio', 'Keep cleaning between your teeth every day.',
        'Clean between your teeth daily; the hygienist will show you how.',
        'Your gums need treatment: clean between your teeth daily and stop smoking if you smoke.',
        '3801', '3801+3821', '3801+3821+3822'
      UNION ALL SELECT 3, 'softtis', 'Your mouth is healthy: keep alcohol and tobacco low.',
        'We want to look at an area again in six weeks.', 'We are referring you to have an area checked quickly.',
        '3801', '3831', '3831+3832'
      UNION ALL SELECT 4, 'tsl', 'Your teeth show normal wear for your age.',
        'Keep acidic drinks to mealtimes and do not brush straight after them.',
        'Your teeth are wearing fast: we will record them and may suggest a night guard.',
        '3801', '3841', '3841+3842') d
  INNER JOIN (SELECT 1 AS cf, 1 AS pf UNION ALL SELECT 1, 2 UNION ALL SELECT 1, 3
              UNION ALL SELECT 2, 1 UNION ALL SELECT 2, 2 UNION ALL SELECT 2, 3
              UNION ALL SELECT 3, 1 UNION ALL SELECT 3, 2 UNION ALL SELECT 3, 3
              UNION ALL SELECT 4, 8) f
  INNER JOIN (SELECT 1 AS band, '  < 7' AS agerange UNION ALL SELECT 2, '    6-16'
              UNION ALL SELECT 3, '   15-26' UNION ALL SELECT 4, '   25+') a
  INNER JOIN (SELECT 1 AS rag UNION ALL SELECT 2 UNION ALL SELECT 3) r
WHERE (d.domain = 'caries' OR (f.cf <= 3 AND a.band = 1))
  AND r.rag = CASE WHEN f.cf = 4 OR f.cf = 3 OR f.pf = 3 THEN 3 WHEN f.cf = 1 AND f.pf = 1 THEN 1 ELSE 2 END
ORDER BY d.code, f.cf, f.pf, a.band;
-- Only caries rows are looked up by age.
UPDATE tbl_ragmat SET agerange = NULL, idx = idx - 1 WHERE ragdomain <> 'caries';

-- ---- An assessment in progress ----------------------------------------------------------
SET @course = (SELECT id FROM `Treatment Header` WHERE Patid = 112 AND Processed = 0 ORDER BY id DESC LIMIT 1);
SET @form = (SELECT `FP17B HeaderIndex` FROM `Treatment Header` WHERE id = @course);
SET @assessment = (SELECT id FROM tblPerio WHERE ChartIndex = @course AND (theTooth IS NULL OR theTooth = '')
                   ORDER BY id DESC LIMIT 1);
UPDATE tblPerio SET ohatyp = 1, patatt = 1, patchoi = 1, medhist = -1, declaration = -1, extexam = -1,
  urgcasaca = 0, urgcasapc = 0, asunca = 0, sinsep = 0, edentate = 0, orthoassess = 0,
  softisass = 1, plaqcon = 2, reslev = 2, toosurlos = 1, curprodes = '2+3+',
  patfactor = 2, periopatfactor = 1, stpatfactor = 1, tslpatfactor = 1
WHERE id = @assessment;
INSERT INTO ToothSurfOHA (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Type, Tooth, SurfNu, TeethNotationCount,
  caripres, stattoo, stattoosurf, unerup, toores, Notes, `Short Msg`, DateCreated) VALUES
  (@assessment, @form, 'F550', '99', '16', 5, 1, '1+', 2, '2+', 0, NULL, NULL, NULL, DATE_SUB(NOW(), INTERVAL 30 DAY)),
  (@assessment, @form, 'F550', '99', '26', 1, 1, '2+', 1, '1+', 0, NULL, NULL, NULL, DATE_SUB(NOW(), INTERVAL 30 DAY)),
  (@assessment, @form, 'F550', '99', '36', 5, 1, '1+3+', 3, '3+', 0, NULL, 'Food trap distally', NULL,
   DATE_SUB(NOW(), INTERVAL 30 DAY)),
  (@assessment, @form, '1426', '99', '36', 5, 1, NULL, NULL, NULL, NULL, NULL, NULL,
   'Permanent filling, composite or glass ionomer', DATE_SUB(NOW(), INTERVAL 30 DAY));
