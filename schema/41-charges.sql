-- The care payment level of a dentist, read by contract number when claims are made.
ALTER TABLE `Employee Data` ADD COLUMN IF NOT EXISTS `CarePaymentLevel` INT NULL DEFAULT NULL;
