-- Cost pools the program posts to, and the payment methods of a practice.
INSERT IGNORE INTO `Cost Pool` (`CostPoolCode`, `Description`) VALUES
  ('1020', 'NHS Treatment'),
  ('1021', 'NHS Treatment Payment By DPB'),
  ('1022', 'NHS Patient Charge Payment'),
  ('1030', 'Private Treatment'),
  ('1031', 'Private Treatment Payment'),
  ('1035', 'Sundry Sales');

INSERT INTO `Method` (`Methos`) VALUES
  ('Cash'), ('Cheque'), ('Debit Card'), ('Credit Card'), ('BACS'), ('Standing Order'), ('DBP BACS/Cheque');
