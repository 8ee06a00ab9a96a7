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
-- The departments whose lines this stock card holds: those that keep their stock under the same
-- stock-card code at the same location. A stock line's print line is one of theirs, never that
-- of a department with a stock of its own.
keepers AS (
    SELECT k.RevenueID
      FROM Build_File..tbCoRevenueCode r
      JOIN Build_File..tbCoRevenueCode k
        ON coalesce(NULLIF(TRIM(k.StockCardRevenueID), ''), k.RevenueID)
           = coalesce(NULLIF(TRIM(r.StockCardRevenueID), ''), r.RevenueID)
       AND k.LocationID = r.LocationID
     WHERE r.RevenueID = TRIM(@RevenueID)),
-- An item typed by hand at the ward (code "00") is in no master: its line is named by the print
-- line written with it. Lines and print lines are numbered within their slip, user, item, kind
-- (charge or reversal), quantity and amount: charges from the first, as the slip pairs them, and
-- reversals from the newest, so that a reversal written without a print line (by an earlier
-- version, before any that has one) takes none.
typed AS (
    SELECT st.LineID, st.ItemID, st.RefNum, st.UserID, st.Reversal,
           ABS(st.Quantity) AS Quantity, ABS(st.Amount) AS Amount,
           ROW_NUMBER() OVER (PARTITION BY st.RefNum, st.UserID, st.ItemID, st.Reversal,
                                           ABS(st.Quantity), ABS(st.Amount)
                                  ORDER BY CASE WHEN st.Reversal THEN -st.LineID ELSE st.LineID END) AS Place
      FROM stock st
     WHERE st.Named IS NULL),
prints AS (
    SELECT p.ChargeSlip, p.UserID, p.ItemID, p.Description, p.Reversal, p.Quantity, p.Amount,
           ROW_NUMBER() OVER (PARTITION BY p.ChargeSlip, p.UserID, p.ItemID, p.Reversal,
                                           p.Quantity, p.Amount
                                  ORDER BY CASE WHEN p.Reversal THEN -p.PrintID ELSE p.PrintID END) AS Place
      FROM (SELECT e.PrintID, e.ChargeSlip, e.UserID, e.ItemID, e.Description,
                   (e.Amount < 0 OR e.Quantity < 0) IS 1 AS Reversal,
                   ABS(e.Quantity) AS Quantity, ABS(e.Amount) AS Amount
              FROM (SELECT DISTINCT UserID, RefNum, ItemID FROM typed) w
              JOIN Patient_Data..tberChargePrint e
                ON e.UserID = w.UserID AND e.ChargeSlip = w.RefNum AND e.ItemID = w.ItemID
             WHERE e.RevenueID IN (SELECT RevenueID FROM keepers)) p),
-- A charge without a print line of its own place takes the first description of its quantity
-- and amount, as the slip does; a reversal takes only its own.
fallback AS (
    SELECT ChargeSlip, UserID, ItemID, Quantity, Amount, MIN(Description) AS Description
      FROM prints
     WHERE NOT Reversal
     GROUP BY ChargeSlip, UserID, ItemID, Quantity, Amount),
described AS (
    SELECT t.LineID, coalesce(p.Description, f.Description) AS Description
      FROM typed t
      LEFT JOIN prints p
        ON p.ChargeSlip = t.RefNum AND p.UserID = t.UserID AND p.ItemID = t.ItemID
       AND p.Reversal = t.Reversal AND p.Quantity = t.Quantity AND p.Amount = t.Amount
       AND p.Place = t.Place
      LEFT JOIN fallback f
        ON NOT t.Reversal AND f.ChargeSlip = t.RefNum AND f.UserID = t.UserID AND f.ItemID = t.ItemID
       AND f.Quantity = t.Quantity AND f.Amount = t.Amount)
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
    SELECT st.Department, st.ItemID, coalesce(st.Named, d.Description),
           st.Quantity, st.Amount, st.RefNum, st.TransDate, st.UserID, st.LocationID,
           CASE WHEN st.Reversal THEN 'C' ELSE 'D' END, coalesce(st.DosageID, ''),
           1, st.LineID
      FROM stock st
      LEFT JOIN described d ON d.LineID = st.LineID
    )
 ORDER BY TransDate, SortKind, SortLine;
