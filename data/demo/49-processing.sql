-- Courses ready for the course screen's Process: on the NHS claim forms of
-- the patients numbered 150 to 159, the open courses that record the oral
-- health advice (of patients whose title a claim can carry) were finished
-- yesterday. And the practice's query indicators for a claim.

CREATE TEMPORARY TABLE demo_finished AS
SELECT t.id AS course, f.id AS form, DATE_SUB(CURDATE(), INTERVAL 1 DAY) AS done_on
FROM `FP17B Header` f INNER JOIN `Treatment Header` t ON t.id = f.CurrentTmntHdrIndex AND t.Processed = 0
WHERE f.PatientNu BETWEEN 150 AND 159 AND f.FormUsed = 'FP17B' AND CHAR_LENGTH(f.PTitle) <= 4
  AND EXISTS (SELECT 1 FROM Treatment i WHERE i.DummyIndex = t.id AND i.TreatmentCode = '9173');

UPDATE `FP17B Header` f INNER JOIN demo_finished d ON d.form = f.id
SET f.`Completion Date` = d.done_on, f.Completion = 'X';

DROP TEMPORARY TABLE demo_finished;

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES
  ('sqind', 'Late claim', 1, 0),
  ('sqind', 'Query about the patient charge', 2, 0),
  ('sqind', 'Query about the treatment', 3, 0);
