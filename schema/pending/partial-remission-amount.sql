-- Not applied by kest-admin init (only schema/*.sql are): the change a practice
-- database made by an earlier build needs, to be turned into a numbered
-- migration. `Partial remission AG3` holds a tick or an amount such as
-- "25.50", which VARCHAR(3) refuses under strict mode. New databases get
-- VARCHAR(10) from schema/40-claims.sql already.
ALTER TABLE `FP17B Header` MODIFY `Partial remission AG3` VARCHAR(10) NULL DEFAULT NULL;
ALTER TABLE `Claim Header` MODIFY `Partial remission AG3` VARCHAR(10) NULL DEFAULT NULL;
