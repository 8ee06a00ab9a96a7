-- Patients with late charges still to post, by last name ("A") or ID number ("B"),
-- admissions and out-patient visits together.
CREATE PROCEDURE Clinical_Area..spGeneric_LoadReceivable_Patient
    @SearchText varchar(50),
    @SearchMode varchar(1)
AS
WITH v AS (
    SELECT HospNum, IdNum, AdmDate, DcrDate, 'I' AS PatientType
      FROM Patient_Data..tbPatient WHERE coalesce(LateCharges, '0') <> '0'
    UNION ALL
    SELECT HospNum, IdNum, AdmDate, DcrDate, 'O'
      FROM Patient_Data..tbOutPatient WHERE coalesce(LateCharges, '0') <> '0')
SELECT v.HospNum, v.IdNum,
       TRIM(coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')) AS PatientName,
       v.AdmDate, v.DcrDate, v.PatientType
  FROM v
  LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = v.HospNum
 WHERE (UPPER(TRIM(@SearchMode)) = 'B' AND v.IdNum LIKE TRIM(@SearchText) || '%')
    OR (UPPER(TRIM(@SearchMode)) <> 'B' AND m.LastName LIKE TRIM(@SearchText) || '%')
 ORDER BY m.LastName, m.FirstName, v.IdNum;
