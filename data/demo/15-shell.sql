-- The demo practice has its fee scales installed and a few practice reminders.

INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES ('theFeesVersion', '5.5', 1, 0);

INSERT INTO ImptDays (`day`, `Duration`, `OwnerId`, `Description`) VALUES
  (CURDATE() + INTERVAL 1 DAY, '7', 0, 'Practice meeting: NHS contract year-end figures'),
  (CURDATE() + INTERVAL 4 DAY, '3', 0, 'Compressor service visit'),
  (NULL, '5', 0, 'Undated note (reminders need a date)');
