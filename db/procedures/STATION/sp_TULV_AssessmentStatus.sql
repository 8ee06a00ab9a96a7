-- Every user's cash assessments with their state, newest first; the same columns as the
-- module's own status list.
CREATE PROCEDURE STATION..sp_TULV_AssessmentStatus
AS
SELECT a.TransNum AS TransNum, a.PatientName AS PatientName, a.ItemID AS ItemID,
       coalesce(x.Description,
                (SELECT MIN(i.DrugName) FROM Inventory..tbInvMaster i WHERE i.ItemID = a.ItemID),
                (SELECT MIN(r.ItemName) FROM Build_File..tbCoRevenueCode r WHERE r.RevenueID = a.RevenueID))
           AS Description, a.RefNum AS AssessmentNum, a.Amount AS Amount,
       CASE WHEN coalesce(a.RecordStatus, '1') <> '1' THEN 'REVOKED'
            WHEN coalesce(TRIM(a.ORNumber), '') = '' THEN 'PENDING'
            ELSE 'PAID' END AS Status,
       a.TransNum AS RevokeKey, a.TransDate AS TransDate, a.ORNumber AS ORNumber
  FROM Billing..tbCashAssessment a
  LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = a.RevenueID AND x.ItemID = a.ItemID
 ORDER BY a.TransDate DESC, a.TransNum DESC;
