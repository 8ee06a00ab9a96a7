-- A row, with the patient's present room and station, when the admission is no longer
-- in the room the request form shows (the patient was transferred meanwhile).
CREATE PROCEDURE STATION..Nurse_CheckPatientRoom
    @IdNum varchar(20),
    @HospNum varchar(20),
    @RoomID varchar(20)
AS
SELECT p.RoomID, r.StationID
  FROM Patient_Data..tbPatient p
  LEFT JOIN Build_File..TbCoRoom r ON r.RoomID = p.RoomID
 WHERE p.IdNum = TRIM(@IdNum) AND p.HospNum = TRIM(@HospNum)
   AND coalesce(p.RoomID, '') <> TRIM(coalesce(@RoomID, ''));
