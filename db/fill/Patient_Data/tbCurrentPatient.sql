-- The rows the triggers on the admissions, the visits and the patient master would have written, for a
-- file made before the table: every admission and visit not discharged whose patient is in the master.
INSERT INTO Patient_Data..tbCurrentPatient
SELECT 'I', p.IdNum, p.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
       p.AccountNum, p.AdmDate, p.BillingDate
  FROM Patient_Data..tbPatient p JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum
 WHERE p.DcrDate IS NULL;
INSERT INTO Patient_Data..tbCurrentPatient
SELECT 'O', o.IdNum, o.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
       o.AccountNum, o.AdmDate, o.BillingDate
  FROM Patient_Data..tbOutPatient o JOIN Patient_Data..tbMaster m ON m.HospNum = o.HospNum
 WHERE o.DcrDate IS NULL;
