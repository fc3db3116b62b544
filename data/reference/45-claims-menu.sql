-- The deleted-claims screen on the NHS claim forms page of the main menu.
INSERT INTO tblSwitchboardItemsFull (SwitchboardID, ItemNumber, ItemText, Command, Argument, AccessLevel, theDateCreated)
VALUES (4, 4, 'Deleted Claims', 4, 'frmUndeleteClaims', 3, NOW());
INSERT INTO tblSwitchboardItemsFullBK SELECT * FROM tblSwitchboardItemsFull
  WHERE SwitchboardID = 4 AND ItemNumber = 4;
