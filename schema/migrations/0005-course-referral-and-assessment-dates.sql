-- The orthodontic dates of a course, kept on its claim details: when the
-- patient was referred, and when assessed.
ALTER TABLE `Treatment Header`
  ADD COLUMN IF NOT EXISTS `Referral Date` DATE NULL DEFAULT NULL,
  ADD COLUMN IF NOT EXISTS `Assessment Date` DATE NULL DEFAULT NULL;
