-- Patient search of the patient list: the patients in the hospital now (admissions for "I",
-- out-patient visits otherwise; "C" lists the visits on the patient's own account). Typed
-- texts are taken without surrounding blanks. An admission number, when given, is matched
-- exactly; otherwise a hospital number is; otherwise the last name is matched by its
-- beginning; with nothing typed every patient in the hospital is listed.
-- The rows come from the patients in the hospital now (tbCurrentPatient), whose name index is
-- in the list's order: each way of searching is one range of that index (the name of the
-- patient whose number was typed, the typed beginning of a last name, or all of them), so the
-- search reads only the rows it lists and never sorts, however long the hospital's history.
CREATE PROCEDURE Clinical_Area..spGeneric_GetPatient
    @PatientType varchar(1),
    @LastName varchar(50),
    @HospNum varchar(20),
    @IdNum varchar(20)
AS
WITH s(Kind, ByIdNum, ByHospNum, ByName, Everyone, Typed) AS (
    SELECT CASE WHEN UPPER(TRIM(@PatientType)) = 'I' THEN 'I'
                WHEN UPPER(TRIM(@PatientType)) <> 'I' THEN 'O' END,
           TRIM(@IdNum) <> '',
           TRIM(@IdNum) = '' AND TRIM(@HospNum) <> '',
           TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) <> '',
           TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) = '',
           TRIM(@LastName)),
b(Low, High) AS (
    SELECT CASE WHEN ByIdNum THEN (SELECT c.NameKey FROM Patient_Data..tbCurrentPatient c
                                    WHERE c.PatientKind = s.Kind AND c.IdNum = TRIM(@IdNum))
                WHEN ByHospNum THEN (SELECT coalesce(m.LastName, 0) FROM Patient_Data..tbMaster m
                                      WHERE m.HospNum = TRIM(@HospNum))
                WHEN ByName THEN Typed
                WHEN Everyone THEN 0 END,
           CASE WHEN ByIdNum THEN (SELECT c.NameKey FROM Patient_Data..tbCurrentPatient c
                                    WHERE c.PatientKind = s.Kind AND c.IdNum = TRIM(@IdNum))
                WHEN ByHospNum THEN (SELECT coalesce(m.LastName, 0) FROM Patient_Data..tbMaster m
                                      WHERE m.HospNum = TRIM(@HospNum))
                WHEN ByName THEN Typed || char(1114111)
                WHEN Everyone THEN x'ff' END -- above every name
      FROM s)
SELECT n.HospNum AS [hospital #],
       n.IdNum AS [Admission #],
       TRIM(coalesce(n.LastName, '') || ', ' || coalesce(n.FirstName, '') || ' ' || coalesce(n.MiddleName, '')) AS [Patient Name],
       n.AdmDate AS [admission date],
       n.BillingDate AS [Billing Date]
  FROM Patient_Data..tbCurrentPatient n
 WHERE n.PatientKind = (SELECT Kind FROM s)
   AND n.NameKey >= (SELECT Low FROM b)
   AND n.NameKey <= (SELECT High FROM b)
   AND (NOT (SELECT ByIdNum FROM s) OR n.IdNum = TRIM(@IdNum))
   AND (NOT (SELECT ByHospNum FROM s) OR n.HospNum = TRIM(@HospNum))
   AND (NOT (SELECT ByName FROM s)
        OR (n.NameKey < TRIM(@LastName) || char(1114111) AND n.NameKey LIKE TRIM(@LastName) || '%'))
   AND (UPPER(TRIM(@PatientType)) <> 'C' OR n.AccountNum = n.HospNum)
 ORDER BY n.NameKey, n.FirstName, n.MiddleName, n.IdNum;
