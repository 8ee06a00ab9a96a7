-- The patient header of the charge, receivable and result windows: the patient and the
-- admission ("I") or visit (any other type) of that ID number. A cash patient ("C") is
-- found by the hospital number even without a visit. The room class is the room's;
-- out-patients without a room are priced at class A.
CREATE PROCEDURE Clinical_Area..spGeneric_GetPatientInfo
    @PatientType varchar(1),
    @HospNum varchar(20),
    @IdNum varchar(20)
AS
WITH v AS (
    SELECT 'I' AS Kind, IdNum, HospNum, RoomID, AccountNum, AdmDate, AttendingDr1 AS DoctorID
      FROM Patient_Data..tbPatient WHERE IdNum = TRIM(@IdNum)
    UNION ALL
    SELECT 'O', IdNum, HospNum, NULL, AccountNum, AdmDate, DoctorID1
      FROM Patient_Data..tbOutPatient WHERE IdNum = TRIM(@IdNum))
SELECT m.LastName, m.FirstName, m.MiddleName, m.Sex,
       coalesce(cs.CivilStatus, m.CivilStatus) AS CivilStatus,
       m.BirthDate, m.Age,
       coalesce(v.RoomID, '') AS Room,
       c.Company AS account,
       v.AdmDate,
       m.Barangay,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS Doctor,
       CASE WHEN r.RoomClassID IS NOT NULL THEN r.RoomClassID
            WHEN v.Kind = 'O' OR v.Kind IS NULL THEN 'A' END AS RoomClassID,
       v.AccountNum
  FROM Patient_Data..tbMaster m
  LEFT JOIN v ON v.HospNum = m.HospNum
             AND v.Kind = CASE WHEN UPPER(TRIM(@PatientType)) = 'I' THEN 'I' ELSE 'O' END
  LEFT JOIN Build_File..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatus
  LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = v.AccountNum
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = v.DoctorID
  LEFT JOIN Build_File..TbCoRoom r ON r.RoomID = v.RoomID
 WHERE m.HospNum = TRIM(@HospNum)
   AND (v.IdNum IS NOT NULL OR UPPER(TRIM(@PatientType)) = 'C')
 LIMIT 1;
