-- The demo practice: the practice itself, its clinicians and staff.
-- Payroll ids below 100 are kept for these rows; patients follow from PatNo.

INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, `Address2`,
  `Town`, `County`, `Post Code`, `Country`, `Telephone No`, `Fax`, `E-Mail`) VALUES
  (1, 'Practice', '', 'Kestrel Lane', 'Dental Practice', '14 Kestrel Lane', 'Headingley', 'Leeds',
   'West Yorkshire', 'LS6 3EX', 'United Kingdom', '0113 496 0321', '0113 496 0322', 'reception@kestrellane.example');

INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Sex`, `Health Service Number`,
  `Contract`, `New Pin`, `Medical Protection Number`, `Telephone No`, `E-Mail`) VALUES
  (2, 'Dentist', 'Dr', 'Helen', 'Ashworth', 'F', '123456/0001', 'GDS contract 123456', '701234', 'DDU 44817',
   '0113 496 0321', 'h.ashworth@kestrellane.example'),
  (3, 'Dentist', 'Dr', 'Rajiv', 'Mehta', 'M', '123456/0001', 'GDS contract 123456', '705678', 'MDU 30215',
   '0113 496 0321', 'r.mehta@kestrellane.example'),
  (4, 'Hygenist', 'Ms', 'Ceri', 'Llewellyn', 'F', '123456/0001', 'GDS contract 123456', '709012', 'DDU 51190',
   '0113 496 0321', 'c.llewellyn@kestrellane.example');

INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Sex`, `Telephone No`) VALUES
  (5, 'Receptionist', 'Mrs', 'Dawn', 'O''Sullivan', 'F', '0113 496 0321'),
  (6, 'Practice Manager', 'Mr', 'Gareth', 'Pryce-Jones', 'M', '0113 496 0321');

UPDATE tblGlobalSysConfig SET NumberValue = 100 WHERE Item = 'PatNo';

INSERT INTO tblOrganisation (`Organisation`) VALUES ('Denplan Essentials'), ('Practice Care Plan');

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES
  ('PlanDiscount', '5.00', 2, 0);

INSERT INTO `Copyright Agreement` (`Note`) VALUES (
'Kest Dental licence agreement

This software is licensed to the practice named on its practice record for use on the practice''s own workstations. Patient information held in it is the responsibility of the practice as data controller under the UK GDPR and the Data Protection Act 2018.

By choosing "I Accept" you confirm that you are authorised by the practice to use this software, that you will keep your login details to yourself, and that you will use patient information only for the care of patients and the running of the practice.');
