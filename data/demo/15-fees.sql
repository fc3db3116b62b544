-- The demo practice's fee years: England and Wales for 2023 and 2024, each
-- with the NHS band charges of that year, the claim and clinical data set
-- codes, and two private lists: the practice's own (type 1) and the Practice
-- Care Plan's (the plan's organisation number, 2). NHS rows carry the units of
-- dental activity of their band as the dentist fee and the band charge as
-- the patient charge; the bands themselves are the 9150 rows.
--   England from 24 April 2023: 25.80, 70.70, 306.80; from 1 April 2024: 26.80, 73.50, 319.10.
--   Wales from April 2023: 14.70, 47.00, 203.00; from 1 April 2024: 20.00, 60.00, 260.00.
-- Urgent treatment (9151) is charged as band 1.

CREATE TABLE IF NOT EXISTS `FeeScales2024` LIKE `FeeScales`;

INSERT INTO `FeeScales2024` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`, `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`) VALUES
  ('0101', 1, 26.80, 'NHS+B+1', 0, 0, 'Examination', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('0111', 1, 26.80, 'NHS+B+1', 0, 0, 'Extensive examination', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('0121', 1, 26.80, 'NHS+B+1', 0, 0, 'Full case assessment', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('0201', 1, 26.80, 'NHS+B+1', 0, 0, 'Radiograph(s)', 'NHS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1001', 1, 26.80, 'NHS+B+1', 0, 0, 'Scale and polish', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1021', 3, 73.50, 'NHS+B+2', 0, 0, 'Periodontal treatment', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1421', 3, 73.50, 'NHS+B+2', 0, 0, 'Permanent filling, amalgam', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1426', 3, 73.50, 'NHS+B+2', 0, 0, 'Permanent filling, composite or glass ionomer', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1431', 3, 73.50, 'NHS+B+2', 0, 0, 'Fillings - Deciduous teeth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1441', 3, 73.50, 'NHS+B+2', 0, 0, 'Preformed metal crown', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1501', 3, 73.50, 'NHS+B+2', 0, 0, 'Root canal treatment', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1521', 3, 73.50, 'NHS+B+2', 0, 0, 'Pulpotomy, deciduous tooth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1801', 1, 26.80, 'NHS+B+1', 0, 0, 'Fissure sealant', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('1811', 1, 26.80, 'NHS+B+1', 0, 0, 'Fluoride varnish', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2101', 3, 73.50, 'NHS+B+2', 0, 0, 'Extraction', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2111', 3, 73.50, 'NHS+B+2', 0, 0, 'Surgical extraction', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2701', 12, 319.10, 'NHS+B+3', 0, 0, 'Veneer', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2711', 12, 319.10, 'NHS+B+3', 0, 0, 'Inlay', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2712', 12, 319.10, 'NHS+B+3', 0, 0, 'Crown', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2714', 3, 73.50, 'NHS+B+2', 0, 0, 'Refix or recement a crown or inlay', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2721', 12, 319.10, 'NHS+B+3', 0, 0, 'Bridge retainer', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2722', 12, 319.10, 'NHS+B+3', 0, 0, 'Bridge pontic', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2723', 3, 73.50, 'NHS+B+2', 0, 0, 'Bridge repair or recement', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2731', 12, 319.10, 'NHS+B+3', 0, 0, 'Partial denture, synthetic resin, 1 to 3 teeth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2732', 12, 319.10, 'NHS+B+3', 0, 0, 'Partial denture, synthetic resin, 4 or more teeth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2733', 12, 319.10, 'NHS+B+3', 0, 0, 'Full denture, synthetic resin', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2741', 12, 319.10, 'NHS+B+3', 0, 0, 'Partial denture, metal, 1 to 3 teeth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2742', 12, 319.10, 'NHS+B+3', 0, 0, 'Partial denture, metal, 4 or more teeth', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2743', 12, 319.10, 'NHS+B+3', 0, 0, 'Full denture, metal', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('2751', 1, 26.80, 'NHS+B+1', 0, 0, 'Denture repair or reline', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('3001', 21, 319.10, 'NHS+B+O', 0, 0, 'Orthodontic treatment', 'NHS', -1, '0', 'A', 'Needs prior approval: flag RPA when processing the form.', '2024-04-01', '2024-03-20 09:00:00', -1),
  ('4001', 3, 73.50, 'NHS+B+2', 0, 0, 'Other treatment (see observations)', 'NHS', -1, '0', 'A', 'Describe the treatment in the form''s observations.', '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9151', 1.2, 26.80, 'NHS+B+1', 0, 0, 'Urgent treatment', 'NHS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('M101', 0, 0, 'NHS+B+0', 0, 0, 'Missing tooth recorded', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('D101', 0, 0, 'NHS+B+0', 0, 0, 'Caries recorded', 'NHS', -1, '0', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9150', 1, 26.80, 'NHS+B+1+9150', 0, 0, 'Band 1 course', 'NHS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9150', 3, 73.50, 'NHS+B+2+9150', 0, 0, 'Band 2 course', 'NHS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9150', 12, 319.10, 'NHS+B+3+9150', 0, 0, 'Band 3 course', 'NHS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9153', 0, 0, '0', 0, 0, 'Guaranteed treatment: repair or replacement', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9161', 0, 0, '0', 0, 0, 'Treatment on referral', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9162', 0, 0, '0', 0, 0, 'Patient charge collected', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9163', 0, 0, '0', 0, 0, 'Free repair or replacement', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9164', 0, 0, '0', 0, 0, 'Incomplete treatment', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9165', 0, 0, '0', 0, 0, 'IOTN', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9015', 0, 0, '0', 0, 0, 'Aesthetic component', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9172', 0, 0, '0', 0, 0, 'Domiciliary services', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9173', 0, 0, '0', 0, 0, 'Best Practice prevention for better oral health been offered.', 'II', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9301', 0, 0, '0', 0, 0, 'Scale & polish', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9302', 0, 0, '0', 0, 0, 'Fluoride varnish', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9303', 0, 0, '0', 0, 0, 'Fissure sealants', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9304', 0, 0, '0', 0, 0, 'Radiograph(s) taken', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9305', 0, 0, '0', 0, 0, 'Endodontic Treatment', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9306', 0, 0, '0', 0, 0, 'Permanent fillings & Sealant restorations', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9307', 0, 0, '0', 0, 0, 'Extractions', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9308', 0, 0, '0', 0, 0, 'Crown(s) provided', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9309', 0, 0, '0', 0, 0, 'Upper denture - Acrylic', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9310', 0, 0, '0', 0, 0, 'Lower denture - Acrylic', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9311', 0, 0, '0', 0, 0, 'Upper denture - Metal', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9312', 0, 0, '0', 0, 0, 'Lower denture - Metal', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9313', 0, 0, '0', 0, 0, 'Veneer(s) applied', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9314', 0, 0, '0', 0, 0, 'Inlay(s)', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9315', 0, 0, '0', 0, 0, 'Bridge(s) fitted', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9316', 0, 0, '0', 0, 0, 'Oral hygiene instruction', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9317', 0, 0, '0', 0, 0, 'Recall examination', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9318', 0, 0, '0', 0, 0, 'Antibiotic items prescribed', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9319', 0, 0, '0', 0, 0, 'Referral for advanced mandatory services', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9320', 0, 0, '0', 0, 0, 'Decayed Permanent Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9321', 0, 0, '0', 0, 0, 'Missing Permanent Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9322', 0, 0, '0', 0, 0, 'Filled Permanent Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9323', 0, 0, '0', 0, 0, 'Decayed Deciduous Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9324', 0, 0, '0', 0, 0, 'Missing Deciduous Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9325', 0, 0, '0', 0, 0, 'Filled Deciduous Teeth', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9399', 0, 0, '0', 0, 0, 'Other treatment', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9401', 0, 0, '0', 0, 0, 'Removable upper appliance', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9402', 0, 0, '0', 0, 0, 'Removable lower appliance', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9403', 0, 0, '0', 0, 0, 'Functional appliance', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9404', 0, 0, '0', 0, 0, 'Fixed upper appliance', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9405', 0, 0, '0', 0, 0, 'Fixed lower appliance', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9406', 0, 0, '0', 0, 0, 'Retainer upper', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9407', 0, 0, '0', 0, 0, 'Retainer lower', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9408', 0, 0, '0', 0, 0, 'Orthodontic assessment by quadrant', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9501', 0, 0, '0', 0, 0, 'Urgent Appointment', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9502', 0, 0, '0', 0, 0, 'New Patient', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9504', 0, 0, '0', 0, 0, 'Basic Perio Examination', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9505', 0, 0, '0', 0, 0, 'Visible Plaque', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9506', 0, 0, '0', 0, 0, 'Dental Care Assessment', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9507', 0, 0, '0', 0, 0, 'Tooth Decay Assessment', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9509', 0, 0, '0', 0, 0, 'Soft Tissue Assessment', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9511', 0, 0, '0', 0, 0, 'Health Promotion (Smoking Status)', 'CDS', -1, '0', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9512', 0, 0, '0', 0, 0, 'Health Promotion (Smoking Cessation)', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9513', 0, 0, '0', 0, 0, 'Toothbrushing Advice', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('9515', 0, 0, '0', 0, 0, 'Continuity of Care (Written Care Plan)', 'CDS', -1, '0', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PatMax', 0, 319.10, '0', 0, 600.00, 'Most a patient pays for one course', 'NHS', -1, '0', NULL, NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('CAP', 1, 0, '0', 0, 0, 'Capitation', 'NHS', -1, '0', NULL, NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PEX', 45.00, 45.00, NULL, 0, 0, 'Examination', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PEX', 0.00, 0.00, 'LK-01', 0, 0, 'Examination', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PSP', 60.00, 60.00, NULL, 0, 0, 'Scale and polish', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PHY', 70.00, 70.00, NULL, 0, 0, 'Hygienist appointment, 30 minutes', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PXR', 15.00, 15.00, 'CB>00<04', 0, 0, 'Radiograph', 'PRIVATE', -1, '1', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PXR', 12.00, 12.00, 'CB>03<10', 0, 0, 'Radiograph', 'PRIVATE', -1, '1', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PXR', 10.00, 10.00, 'CB>09', 0, 0, 'Radiograph', 'PRIVATE', -1, '1', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PFS', 35.00, 35.00, NULL, 0, 0, 'Fissure sealant', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PFV', 25.00, 25.00, NULL, 0, 0, 'Fluoride varnish', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PFA', 95.00, 95.00, NULL, 0, 0, 'Amalgam filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 120.00, 120.00, 'LK-14-A', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 110.00, 110.00, 'LK-14-B1', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 105.00, 105.00, 'LK-14-B2', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 100.00, 100.00, 'LK-14-B3', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 95.00, 95.00, 'LK-14-B4', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 140.00, 140.00, 'LK-58-A', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 130.00, 130.00, 'LK-58-B1', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 125.00, 125.00, 'LK-58-B2', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 120.00, 120.00, 'LK-58-B3', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCF', 115.00, 115.00, 'LK-58-B4', 0, 0, 'Composite filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCFM', 160.00, 160.00, 'LK-58-A', 0, 0, 'Composite filling, molar', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCFM', 150.00, 150.00, 'LK-58-B1', 0, 0, 'Composite filling, molar', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCFM', 145.00, 145.00, 'LK-58-B2', 0, 0, 'Composite filling, molar', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCFM', 140.00, 140.00, 'LK-58-B3', 0, 0, 'Composite filling, molar', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCFM', 135.00, 135.00, 'LK-58-B4', 0, 0, 'Composite filling, molar', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PGI', 85.00, 85.00, NULL, 0, 0, 'Glass ionomer filling', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PTF', 40.00, 40.00, NULL, 0, 0, 'Temporary filling or dressing', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PRCT', 450.00, 450.00, NULL, 0, 0, 'Root canal treatment', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PPUL', 120.00, 120.00, NULL, 0, 0, 'Pulpotomy, deciduous tooth', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PEXT', 120.00, 120.00, NULL, 0, 0, 'Extraction', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PSX', 250.00, 250.00, NULL, 0, 0, 'Surgical extraction', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCRN', 650.00, 650.00, NULL, 0, 0, 'Crown, porcelain bonded to metal', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCRN', 150.00, 150.00, 'additional', 0, 0, 'Crown, porcelain bonded to metal, precious metal', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCRC', 750.00, 750.00, NULL, 0, 0, 'Crown, all ceramic', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCRT', 60.00, 60.00, NULL, 0, 0, 'Temporary crown or pontic', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PCRR', 60.00, 60.00, NULL, 0, 0, 'Crown or inlay refix, recement or repair', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PPMC', 90.00, 90.00, NULL, 0, 0, 'Preformed metal crown', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PPC', 150.00, 150.00, NULL, 0, 0, 'Post and core', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PVEN', 550.00, 550.00, NULL, 0, 0, 'Veneer, porcelain', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PINL', 500.00, 500.00, NULL, 0, 0, 'Inlay', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PBRR', 650.00, 650.00, NULL, 0, 0, 'Bridge retainer', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PBRA', 400.00, 400.00, NULL, 0, 0, 'Bridge wing, acid-etch', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PBRP', 600.00, 600.00, NULL, 0, 0, 'Bridge pontic', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PBRM', 80.00, 80.00, NULL, 0, 0, 'Bridge recement or repair', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PIMP', 2400.00, 2400.00, NULL, 0, 0, 'Implant', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PDFA', 700.00, 700.00, NULL, 0, 0, 'Full denture, acrylic', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PDPA', 550.00, 550.00, NULL, 0, 0, 'Partial denture, acrylic', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PDFM', 1100.00, 1100.00, NULL, 0, 0, 'Full denture, cobalt chrome', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PDPM', 950.00, 950.00, NULL, 0, 0, 'Partial denture, cobalt chrome', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PDRP', 90.00, 90.00, NULL, 0, 0, 'Denture repair or reline', 'PRIVATE', -1, '1', 'A', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PWHT', 250.00, 250.00, 'CB<02', 0, 0, 'Whitening trays, per arch', 'PRIVATE', -1, '1', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PWHT', 200.00, 200.00, 'CB>01', 0, 0, 'Whitening trays, per arch', 'PRIVATE', -1, '1', 'B', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PMG', 95.00, 95.00, NULL, 0, 0, 'Sports mouthguard', 'PRIVATE', -1, '1', 'F', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PNG', 250.00, 250.00, NULL, 0, 0, 'Night guard', 'PRIVATE', -1, '1', 'F', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PM11', 0.00, 0.00, NULL, 0, 0, 'Missing tooth recorded', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PM12', 0.00, 0.00, NULL, 0, 0, 'Caries recorded', 'PRIVATE', -1, '1', 'T', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PHP', 0.00, 0.00, '1', 0, 0, 'Hygiene package', 'PRIVATE', -1, '1', 'C', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PHP', 40.00, 40.00, '1 exam', 0, 0, 'Hygiene package: examination', 'PRIVATE', -1, '1', 'E', NULL, '2024-04-01', '2024-03-20 09:00:00', 0),
  ('PHP', 55.00, 55.00, '1 hygiene', 0, 0, 'Hygiene package: hygienist visit', 'PRIVATE', -1, '1', 'G', NULL, '2024-04-01', '2024-03-20 09:00:00', 0);

-- Plan members pay a tenth less, and nothing for examinations and hygiene.
INSERT INTO `FeeScales2024` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, `PatientMax`,
  `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`)
  SELECT `Code`, ROUND(`Dentist Fee` * 0.9), ROUND(`patient Charges` * 0.9), `ScaleCode`, `DentistMax`, `PatientMax`,
    `ShortCode`, 'PLAN', `Enable`, (SELECT CAST(`Organisation ID` AS CHAR) FROM tblOrganisation
      WHERE `Organisation` = 'Practice Care Plan'), `Cat Code`, `Instruction Text`, `Date`, `theDateCreated`, `RPA`
  FROM `FeeScales2024` WHERE `Type` = '1' ORDER BY `id`;
UPDATE `FeeScales2024` SET `Dentist Fee` = 0, `patient Charges` = 0
  WHERE `SectionCode` = 'PLAN' AND `Code` IN ('PEX', 'PSP', 'PHY');

-- 2023: the charges of that year; private prices a twentieth lower.
CREATE TABLE IF NOT EXISTS `FeeScales2023` LIKE `FeeScales`;
INSERT INTO `FeeScales2023` SELECT * FROM `FeeScales2024`;
UPDATE `FeeScales2023` SET `patient Charges` = CASE `patient Charges` WHEN 26.80 THEN 25.80 WHEN 73.50 THEN 70.70 WHEN 319.10 THEN 306.80 ELSE `patient Charges` END,
  `Date` = '2023-04-24', `theDateCreated` = '2023-04-11 09:00:00' WHERE `Type` = '0';
UPDATE `FeeScales2023` SET `Dentist Fee` = ROUND(`Dentist Fee` * 0.95), `patient Charges` = ROUND(`patient Charges` * 0.95),
  `Date` = '2023-04-01', `theDateCreated` = '2023-03-20 09:00:00' WHERE `Type` <> '0';

-- Wales 2024.
CREATE TABLE IF NOT EXISTS `wFeeScales2024` LIKE `FeeScales`;
INSERT INTO `wFeeScales2024` SELECT * FROM `FeeScales2024`;
UPDATE `wFeeScales2024` SET `patient Charges` = CASE `patient Charges` WHEN 26.80 THEN 20.00 WHEN 73.50 THEN 60.00 WHEN 319.10 THEN 260.00 ELSE `patient Charges` END WHERE `Type` = '0';

-- Wales 2023.
CREATE TABLE IF NOT EXISTS `wFeeScales2023` LIKE `FeeScales`;
INSERT INTO `wFeeScales2023` SELECT * FROM `FeeScales2023`;
UPDATE `wFeeScales2023` SET `patient Charges` = CASE `patient Charges` WHEN 25.80 THEN 14.70 WHEN 70.70 THEN 47.00 WHEN 306.80 THEN 203.00 ELSE `patient Charges` END WHERE `Type` = '0';

-- The standing list, read until a course builds its working copy: the latest English year.
INSERT INTO `FeeScales` SELECT * FROM `FeeScales2024`;

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES ('theFeesVersion', '2024', 1, 0);
