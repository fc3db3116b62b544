-- The practice counters and the template of every workstation's settings file.

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES
  ('PatNo', 'Next patient number', 1, 0),
  ('ChartNu', 'Next chart number', 1, 0),
  ('ClaimNo', 'Next claim number', 1, 0),
  ('ClaimBuildSerialNo', 'Serial number of the last claim build', 0, 0),
  ('CourseTreatmentInvoiceNo', 'Last invoice number', 0, 0),
  ('A0DPBx', 'Next interchange file number', 1, 0),
  ('FeeMonth', 'Month in which a new fee year begins', 4, 0),
  ('CurrencySymbol', '£', 44, 0);

INSERT INTO tblSysConfig_default (Item, textvalue, NumberValue, `local`, theDateCreated) VALUES
  ('Version', '5.60', 0, 0, NOW()),
  ('VGAWarning', '', 0, 0, NOW()),
  ('Region', '0', 0, 0, NOW()),
  ('SubmissionOnlyFlg', 'Used for Course Estimate Submission only Flag', 1, 0, NOW());
