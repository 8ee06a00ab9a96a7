-- The user's cash assessments with their state, newest first. Columns by position:
-- 1 transaction number, 2 patient, 3 item, 4 description, 5 assessment number, 6 amount,
-- 7 status ("PENDING" unpaid, "REVOKED", "PAID"), 8 revoke key, 9 date, 10 receipt number.
CREATE PROCEDURE Clinical_Area..spGeneric_AssessmentStatusLoad
    @EmployeeID varchar(20)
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
 WHERE a.UserID = @EmployeeID
 ORDER BY a.TransDate DESC, a.TransNum DESC;
