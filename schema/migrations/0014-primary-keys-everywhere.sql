-- Every table has a primary key. A cluster of servers (Galera) replicates a
-- change by the keys of its rows: a table without one has its deletes and
-- updates sent as whole rows, slowly, and cannot tell two workstations'
-- changes to it apart. The print tables were the last without one.
ALTER TABLE `tblmedtempprt` ADD COLUMN IF NOT EXISTS `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST;
ALTER TABLE `tblmedtempprt1` ADD COLUMN IF NOT EXISTS `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST;
ALTER TABLE `tblcourseestimatesprint2` ADD COLUMN IF NOT EXISTS `id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY FIRST;
