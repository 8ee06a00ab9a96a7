-- The user's cash assessments whose patient name begins with the text or whose assessment
-- number is the text, with their state; the same columns as the opening list.
CREATE PROCEDURE Clinical_Area..spGeneric_AssessmentStatus
    @SearchText varchar(50),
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
   AND (a.PatientName LIKE TRIM(@SearchText) || '%' OR a.RefNum = TRIM(@SearchText))
 ORDER BY a.TransDate DESC, a.TransNum DESC;
