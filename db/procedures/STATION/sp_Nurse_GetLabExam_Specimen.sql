-- The specimens a laboratory exam can be done on.
CREATE PROCEDURE STATION..sp_Nurse_GetLabExam_Specimen
    @LabExamID varchar(20)
AS
SELECT s.SpecimenID AS Code, s.Specimen AS Description
  FROM Build_File..tbcoLabSpecimenExam x
  JOIN Build_File..tbcoLabSpecimen s ON s.SpecimenID = x.SpecimenID
 WHERE x.LabExamID = TRIM(@LabExamID)
 ORDER BY s.Specimen;
