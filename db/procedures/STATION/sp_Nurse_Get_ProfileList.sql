-- The member exams of a laboratory profile; no row when the code is not a profile.
CREATE PROCEDURE STATION..sp_Nurse_Get_ProfileList
    @ProfileID varchar(20)
AS
SELECT p.LabExamID AS ExamID, e.LabExam AS ExamName, p.ProfileID AS ProfileID, pe.LabExam AS ProfileName
  FROM Build_File..tbCoLabProfile p
  LEFT JOIN Build_File..tbcoLabExam e ON e.LabExamID = p.LabExamID
  LEFT JOIN Build_File..tbcoLabExam pe ON pe.LabExamID = p.ProfileID
 WHERE p.ProfileID = TRIM(@ProfileID)
 ORDER BY e.LabExam;
