-- The special status of an admission or visit that decides its rate class.
CREATE PROCEDURE Clinical_Area..sp_Generic_Get_PatientType
    @IdNum varchar(20),
    @PatientType varchar(1)
AS
SELECT isSpecial FROM Patient_Data..tbPatient2 WHERE IdNum = TRIM(@IdNum);
