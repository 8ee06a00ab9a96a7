-- The charges posted for the patient in a department, charge and credit lines alike, so that
-- the amounts add up to what is still charged: the bill lines of the department and, for a
-- department with a stock location, the lines of its stock card there. Columns by position:
-- 1 department, 2 item, 3 description, 4 quantity, 5 amount, 6 slip, 7 date, 8 user,
-- 9 stock location (empty for bill lines), 10 debit/credit, 11 dosage, 12 the line's own number
-- (LineID of its bill or stock-card line), by which a cancel finds exactly that line.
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
           s.LocationID, s.DosageID, TRIM(@RevenueID) AS Department,
           (s.Amount < 0 OR s.Quantity < 0) IS 1 AS Reversal,
           coalesce(m.DrugName, x.Description, s.PrintDescription) AS Description
      FROM Clinical_Area..vwGenericStockLines s
      JOIN Build_File..tbCoRevenueCode r
        ON r.RevenueID = TRIM(@RevenueID) AND coalesce(r.LocationID, '') <> ''
       AND s.RevenueID = coalesce(NULLIF(TRIM(r.StockCardRevenueID), ''), r.RevenueID)
       AND s.LocationID = r.LocationID
      LEFT JOIN Inventory..tbInvMaster m ON m.ItemID = s.ItemID
      LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = TRIM(@RevenueID) AND x.ItemID = s.ItemID
     WHERE s.IDNum = TRIM(@IDNum))
-- An item typed by hand at the ward (code "00") is in no master: its line is named as the stock-card
-- lines' view names it (the cancel reads the same).
SELECT RevenueID, ItemID, Description, Quantity, Amount, ChargeSlip, TransDate, UserID,
       LocationID, DRCR, DosageID, LineID
  FROM (
    SELECT RevenueID AS RevenueID, ItemID AS ItemID, Description AS Description,
           Quantity AS Quantity, Amount AS Amount, RefNum AS ChargeSlip, TransDate AS TransDate,
           UserID AS UserID, '' AS LocationID, DRCR AS DRCR, '' AS DosageID, LineID AS LineID,
           0 AS SortKind, LineID AS SortLine
      FROM bill
     WHERE TRIM(@HospNum) = '' OR coalesce(HospNum, '') = '' OR HospNum = TRIM(@HospNum)
    UNION ALL
    SELECT st.Department, st.ItemID,
           st.Description,
           st.Quantity, st.Amount, st.RefNum, st.TransDate, st.UserID, st.LocationID,
           CASE WHEN st.Reversal THEN 'C' ELSE 'D' END, coalesce(st.DosageID, ''), st.LineID,
           1, st.LineID
      FROM stock st
    )
 ORDER BY TransDate, SortKind, SortLine;
