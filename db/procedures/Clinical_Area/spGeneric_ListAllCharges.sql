-- The charges posted for the patient in a department, charge and credit lines alike, so that
-- the amounts add up to what is still charged: the bill lines of the department and, for a
-- department with a stock location, the lines of its stock card there. Columns by position:
-- 1 department, 2 item, 3 description, 4 quantity, 5 amount, 6 slip, 7 date, 8 user,
-- 9 stock location (empty for bill lines), 10 debit/credit, 11 dosage.
CREATE PROCEDURE Clinical_Area..spGeneric_ListAllCharges
    @HospNum varchar(20),
    @IDNum varchar(20),
    @RevenueID varchar(10)
AS
WITH bill AS (
    SELECT LineID, HospNum, IDNum, ItemID, Description, Quantity, Amount, RefNum, TransDate,
           UserID, RevenueID, DRCR
      FROM Billing..tbBillDailyBill WHERE IDNum = TRIM(@IDNum) AND RevenueID = TRIM(@RevenueID)
    UNION ALL
    SELECT LineID, HospNum, IDNum, ItemID, Description, Quantity, Amount, RefNum, TransDate,
           UserID, RevenueID, DRCR
      FROM Billing..tbBillOPDailyOut WHERE IDNum = TRIM(@IDNum) AND RevenueID = TRIM(@RevenueID)),
stock AS (
    SELECT s.LineID, s.ItemID, s.Quantity, s.Amount, s.RefNum, s.TransDate, s.UserID,
           s.LocationID, s.DosageID, TRIM(@RevenueID) AS Department
      FROM Inventory..tbInvStockCard s
      JOIN Build_File..tbCoRevenueCode r
        ON r.RevenueID = TRIM(@RevenueID) AND coalesce(r.LocationID, '') <> ''
       AND s.RevenueID = coalesce(NULLIF(TRIM(r.StockCardRevenueID), ''), r.RevenueID)
       AND s.LocationID = r.LocationID
     WHERE s.IDNum = TRIM(@IDNum))
SELECT RevenueID, ItemID, Description, Quantity, Amount, ChargeSlip, TransDate, UserID,
       LocationID, DRCR, DosageID
  FROM (
    SELECT RevenueID AS RevenueID, ItemID AS ItemID, Description AS Description,
           Quantity AS Quantity, Amount AS Amount, RefNum AS ChargeSlip, TransDate AS TransDate,
           UserID AS UserID, '' AS LocationID, DRCR AS DRCR, '' AS DosageID,
           0 AS SortKind, LineID AS SortLine
      FROM bill
     WHERE TRIM(@HospNum) = '' OR coalesce(HospNum, '') = '' OR HospNum = TRIM(@HospNum)
    UNION ALL
    SELECT st.Department, st.ItemID,
           coalesce(m.DrugName, x.Description), st.Quantity, st.Amount, st.RefNum, st.TransDate,
           st.UserID, st.LocationID, CASE WHEN st.Amount < 0 THEN 'C' ELSE 'D' END, coalesce(st.DosageID, ''),
           1, st.LineID
      FROM stock st
      LEFT JOIN Inventory..tbInvMaster m ON m.ItemID = st.ItemID
      LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = st.Department AND x.ItemID = st.ItemID
    )
 ORDER BY TransDate, SortKind, SortLine;
