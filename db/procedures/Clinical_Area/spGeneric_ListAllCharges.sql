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
           s.LocationID, s.DosageID, TRIM(@RevenueID) AS Department,
           (s.Amount < 0 OR s.Quantity < 0) IS 1 AS Reversal,
           coalesce(m.DrugName, x.Description) AS Named
      FROM Inventory..tbInvStockCard s
      JOIN Build_File..tbCoRevenueCode r
        ON r.RevenueID = TRIM(@RevenueID) AND coalesce(r.LocationID, '') <> ''
       AND s.RevenueID = coalesce(NULLIF(TRIM(r.StockCardRevenueID), ''), r.RevenueID)
       AND s.LocationID = r.LocationID
      LEFT JOIN Inventory..tbInvMaster m ON m.ItemID = s.ItemID
      LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = TRIM(@RevenueID) AND x.ItemID = s.ItemID
     WHERE s.IDNum = TRIM(@IDNum)),
-- An item typed by hand at the ward (code "00") is in no master. A line's place among the lines of
-- its item alike in quantity and amount: among the slip's (Pair), for the reversal that stands for
-- it, and among its user's (Printed), for the print line written with it.
typed AS (
    SELECT st.LineID, st.ItemID, st.Quantity, st.Amount, st.RefNum, st.UserID, st.LocationID, st.Reversal,
           ROW_NUMBER() OVER (PARTITION BY st.RefNum, st.ItemID, st.LocationID, st.Reversal,
                                           ABS(st.Quantity), ABS(st.Amount) ORDER BY st.LineID) AS Pair,
           ROW_NUMBER() OVER (PARTITION BY st.RefNum, st.UserID, st.ItemID, st.Reversal,
                                           st.Quantity, st.Amount ORDER BY st.LineID) AS Printed
      FROM stock st
     WHERE st.Named IS NULL),
-- Such a line's description is the one on the slip's print line written with it (a charge, or a
-- cancel's reversal): the k-th line of the item at one quantity and amount takes the k-th print
-- line of the same, else the print line of the same quantity and amount.
printed AS (
    SELECT t.*,
           coalesce((SELECT p.Description FROM Patient_Data..tberChargePrint p
                      WHERE p.UserID = t.UserID AND p.ChargeSlip = t.RefNum AND p.ItemID = t.ItemID
                        AND p.Quantity = t.Quantity AND p.Amount = t.Amount
                        AND (SELECT COUNT(*) FROM Patient_Data..tberChargePrint e
                              WHERE e.UserID = p.UserID AND e.ChargeSlip = p.ChargeSlip
                                AND e.ItemID = p.ItemID AND e.Quantity = p.Quantity
                                AND e.Amount = p.Amount AND e.PrintID < p.PrintID) = t.Printed - 1),
                    (SELECT MIN(p.Description) FROM Patient_Data..tberChargePrint p
                      WHERE p.UserID = t.UserID AND p.ChargeSlip = t.RefNum AND p.ItemID = t.ItemID
                        AND p.Quantity = t.Quantity AND p.Amount = t.Amount)) AS Description
      FROM typed t),
-- A reversal written without a print line of its own takes the description of the line it stands
-- for: the k-th reversal of lines alike in quantity and amount the k-th line's.
described AS (
    SELECT p.LineID, coalesce(p.Description, c.Description) AS Description
      FROM printed p
      LEFT JOIN printed c
        ON p.Description IS NULL AND p.Reversal AND NOT c.Reversal AND c.RefNum = p.RefNum
       AND c.ItemID = p.ItemID AND c.LocationID = p.LocationID AND c.Pair = p.Pair
       AND ABS(c.Quantity) = ABS(p.Quantity) AND ABS(c.Amount) = ABS(p.Amount))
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
           coalesce(st.Named, (SELECT d.Description FROM described d WHERE d.LineID = st.LineID)),
           st.Quantity, st.Amount, st.RefNum, st.TransDate, st.UserID, st.LocationID,
           CASE WHEN st.Reversal THEN 'C' ELSE 'D' END, coalesce(st.DosageID, ''),
           1, st.LineID
      FROM stock st
    )
 ORDER BY TransDate, SortKind, SortLine;
