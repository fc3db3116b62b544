-- Which clinical data item each treatment code counts towards: by teeth, by
-- quantity (Cat Code B), or as a tick (MapCatCode A).

INSERT INTO `tblclinicalcodemap` (`Code`, `MapCode`, `MapCatCode`, `Cat Code`) VALUES
  ('1421', '9306', NULL, 'T'),
  ('1426', '9306', NULL, 'T'),
  ('1431', '9306', NULL, 'T'),
  ('1801', '9303', NULL, 'T'),
  ('0201', '9304', NULL, 'B'),
  ('1501', '9305', NULL, 'T'),
  ('1521', '9305', NULL, 'T'),
  ('2101', '9307', NULL, 'T'),
  ('2111', '9307', NULL, 'T'),
  ('2712', '9308', NULL, 'T'),
  ('1441', '9308', NULL, 'T'),
  ('2701', '9313', NULL, 'T'),
  ('2711', '9314', NULL, 'T'),
  ('2721', '9315', NULL, 'T'),
  ('2722', '9315', NULL, 'T'),
  ('1001', '9301', 'A', 'A'),
  ('1811', '9302', 'A', 'A'),
  ('9151', '9501', NULL, 'B');
