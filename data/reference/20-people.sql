-- Kinds of staff (SType 'Staff' may log in) and the ethnic group list of the claim form.

INSERT INTO Staff (Staff, SType) VALUES
  ('Dentist', 'Staff'), ('Hygenist', 'Staff'), ('Receptionist', 'Staff'),
  ('Nurse', 'Staff'), ('Practice Manager', 'Staff'), ('Technician', 'Other');

INSERT INTO `Ethnic Groups` (`Code`, `Ethnic Group`) VALUES
  ('1', 'White British'), ('2', 'White Irish'), ('3', 'White Other'),
  ('4', 'Mixed White and Black Caribbean'), ('5', 'Mixed White and Black African'),
  ('6', 'Mixed White and Asian'), ('7', 'Mixed Other'), ('8', 'Asian or Asian British Indian'),
  ('9', 'Asian or Asian British Pakistani'), ('10', 'Asian or Asian British Bangladeshi'),
  ('11', 'Asian or Asian British Other'), ('12', 'Black or Black British Caribbean'),
  ('13', 'Black or Black British African'), ('14', 'Black or Black British Other'),
  ('15', 'Chinese'), ('16', 'Any other ethnic group'), ('99', 'Patient declined');

INSERT INTO tblPosition (`Position`) VALUES ('Patient'), ('Parent or guardian'), ('Carer');
INSERT INTO tblCategories (`Category`) VALUES ('Adult'), ('Child'), ('Exempt'), ('Private');
INSERT INTO tblDepartment (`Department`) VALUES ('General'), ('Hygiene'), ('Orthodontics');
