-- Prepares the user's ECG ledger of one admission or visit: its ECG and Holter requests with
-- the exam names and whether each has its result.
CREATE PROCEDURE spECG_Ledger
    @PatientType varchar(1),
    @IdNum varchar(20),
    @UserID varchar(20)
AS
DELETE FROM tbECGLedger WHERE UserID = TRIM(@UserID);
INSERT INTO tbECGLedger (UserID, PatientType, IdNum, RequestNum, ItemID, ExamName, TransDate, ResultStatus)
SELECT TRIM(@UserID), TRIM(@PatientType), e.IdNum, e.RequestNum, e.ItemID,
       (SELECT o.OtherRevenue FROM Build_File..tbCoOtherRevenue o
         WHERE o.OtherRevenueID = e.ItemID ORDER BY o.OtherSectionid LIMIT 1),
       e.TransDate, e.ResultStatus
  FROM tbECGMaster e
 WHERE e.IdNum = TRIM(@IdNum)
 ORDER BY e.TransDate, e.RequestNum;
