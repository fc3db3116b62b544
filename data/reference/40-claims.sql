-- The pick lists of the claim form: use of English and time since the previous visit.

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES
  ('usofeng', 'English is first language', 1, 0),
  ('usofeng', 'Fluent, not first language', 2, 0),
  ('usofeng', 'Some English', 3, 0),
  ('usofeng', 'Needs an interpreter', 4, 0),
  ('tiprevis', 'Under 1 year', 1, 0),
  ('tiprevis', '1 to 2 years', 2, 0),
  ('tiprevis', 'Over 2 years', 3, 0),
  ('tiprevis', 'Never visited a dentist', 4, 0),
  ('tiprevis', 'Not known', 5, 0);
