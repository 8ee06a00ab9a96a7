-- A row when the patient of the admission or visit is a senior citizen: registered with a
-- senior-citizen ID, or 60 years or older today.
CREATE PROCEDURE STATION..sp_Nurse_Check_Patient_IsSeniorCitizen
    @IdNum varchar(20)
AS
SELECT m.HospNum, m.SeniorCitizenID
  FROM (SELECT HospNum FROM Patient_Data..tbPatient WHERE IdNum = TRIM(@IdNum)
        UNION ALL
        SELECT HospNum FROM Patient_Data..tbOutPatient WHERE IdNum = TRIM(@IdNum)) v
  JOIN Patient_Data..tbMaster m ON m.HospNum = v.HospNum
 WHERE coalesce(TRIM(m.SeniorCitizenID), '') <> ''
    OR (m.BirthDate IS NOT NULL AND date(m.BirthDate, '+60 years') <= date(GETDATE()));
