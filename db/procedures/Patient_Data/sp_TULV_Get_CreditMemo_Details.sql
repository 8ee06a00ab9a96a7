-- The items of a paid receipt of the patient, each line with its own credit-memo state: "0" open,
-- "2" advice pending at the cashier, "1" processed. A line's advice is the one that names it, or by count
-- one written without a line (Billing..fn_CMAdviseOfLine). Columns by position: 1 transaction number,
-- 2 department, 3 item, 4 description, 5 quantity, 6 amount, 7 state, 8 selection mark (empty),
-- 9 credit-memo number.
CREATE PROCEDURE Patient_Data..sp_TULV_Get_CreditMemo_Details
    @IdNum varchar(20),
    @CMPrefix varchar(5),
    @ORNumber varchar(20)
AS
SELECT a.TransNum AS TransNum, a.RevenueID AS RevenueID, a.ItemID AS ItemID,
       coalesce(x.Description,
                (SELECT MIN(i.DrugName) FROM Inventory..tbInvMaster i WHERE i.ItemID = a.ItemID),
                a.ItemID) AS Description, a.Quantity AS Quantity, a.Amount AS Amount,
       coalesce(c.Status, '0') AS State, '' AS Mark, c.CMNum AS CMNum
  FROM Billing..tbCashAssessment a
  LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = a.RevenueID AND x.ItemID = a.ItemID
  LEFT JOIN Billing..tbCMAdvise c ON c.CMAdviseID = Billing.dbo.fn_CMAdviseOfLine(a.TransNum, @CMPrefix)
 WHERE a.IdNum = TRIM(@IdNum) AND a.ORNumber = TRIM(@ORNumber) AND coalesce(a.RecordStatus, '1') = '1'
 ORDER BY a.TransNum;
