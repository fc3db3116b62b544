-- `Partial remission AG3` holds a tick ("X") or the most the patient pays
-- ("25.50"), which VARCHAR(3) refuses under strict mode.
ALTER TABLE `FP17B Header` MODIFY `Partial remission AG3` VARCHAR(10) NULL DEFAULT NULL;
ALTER TABLE `Claim Header` MODIFY `Partial remission AG3` VARCHAR(10) NULL DEFAULT NULL;
