-- Patient search of the patient list: the patients in the hospital now (admissions for "I",
-- out-patient visits otherwise; "C" lists the visits on the patient's own account). Typed
-- texts are taken without surrounding blanks. An admission number, when given, is matched
-- exactly; otherwise a hospital number is; otherwise the last name is matched by its
-- beginning; with nothing typed every patient in the hospital is listed.
-- Each way of searching is its own branch, so every search runs on an index; the branches
-- exclude one another, so their rows are simply put together. A patient with several open
-- admissions or visits is one patient of the blank search, so each of them is listed once.
CREATE PROCEDURE Clinical_Area..spGeneric_GetPatient
    @PatientType varchar(1),
    @LastName varchar(50),
    @HospNum varchar(20),
    @IdNum varchar(20)
AS
WITH k(HospNum) AS (
    SELECT HospNum FROM Patient_Data..tbPatient
     WHERE TRIM(@IdNum) <> '' AND IdNum = TRIM(@IdNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbOutPatient
     WHERE TRIM(@IdNum) <> '' AND IdNum = TRIM(@IdNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbMaster
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) <> '' AND HospNum = TRIM(@HospNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbMaster
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) <> ''
       AND LastName >= TRIM(@LastName) AND LastName < TRIM(@LastName) || char(1114111)
       AND LastName LIKE TRIM(@LastName) || '%'
    UNION ALL
    SELECT DISTINCT HospNum FROM Patient_Data..tbPatient
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) = ''
       AND UPPER(TRIM(@PatientType)) = 'I' AND DcrDate IS NULL
    UNION ALL
    SELECT DISTINCT HospNum FROM Patient_Data..tbOutPatient
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) = ''
       AND UPPER(TRIM(@PatientType)) <> 'I' AND DcrDate IS NULL),
v AS (
    SELECT p.HospNum, p.IdNum, p.AdmDate, p.BillingDate
      FROM k JOIN Patient_Data..tbPatient p ON p.HospNum = k.HospNum
     WHERE UPPER(TRIM(@PatientType)) = 'I' AND p.DcrDate IS NULL
    UNION ALL
    SELECT o.HospNum, o.IdNum, o.AdmDate, o.BillingDate
      FROM k JOIN Patient_Data..tbOutPatient o ON o.HospNum = k.HospNum
     WHERE UPPER(TRIM(@PatientType)) <> 'I' AND o.DcrDate IS NULL
       AND (UPPER(TRIM(@PatientType)) <> 'C' OR o.AccountNum = o.HospNum))
SELECT v.HospNum AS [hospital #],
       v.IdNum AS [Admission #],
       TRIM(coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')) AS [Patient Name],
       v.AdmDate AS [admission date],
       v.BillingDate AS [Billing Date]
  FROM v
  JOIN Patient_Data..tbMaster m ON m.HospNum = v.HospNum
 WHERE TRIM(@IdNum) = '' OR v.IdNum = TRIM(@IdNum)
 ORDER BY m.LastName, m.FirstName, m.MiddleName, v.IdNum;
