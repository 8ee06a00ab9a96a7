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
           s.LocationID, s.DosageID, s.RevenueID AS StockRevenue, TRIM(@RevenueID) AS Department,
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
     WHERE r.RevenueID = TRIM(@RevenueID))
-- An item typed by hand at the ward (code "00") is in no master: its line is named by the print
-- line written with it. Within the line's slip, user, item, kind (charge or reversal), quantity
-- and amount, the k-th line takes the k-th print line: charges counted from the first, as the slip
-- pairs them, reversals from the newest, so that a reversal written without a print line (by an
-- earlier version, before any that has one) takes none. Both are read for such a line alone,
-- through the indexes of its own item on its slip, so a long stay costs no more per line. A charge
-- without a print line of its own place takes the first description of its quantity and amount,
-- as the slip does.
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
           coalesce(st.Named,
                    (SELECT o.Description
                       FROM (SELECT p.Description,
                                    ROW_NUMBER() OVER (ORDER BY CASE WHEN st.Reversal THEN -p.PrintID
                                                                     ELSE p.PrintID END) AS Place
                               FROM Patient_Data..tberChargePrint p
                              WHERE p.UserID = st.UserID AND p.ChargeSlip = st.RefNum
                                AND p.ItemID = st.ItemID AND p.RevenueID IN (SELECT RevenueID FROM keepers)
                                AND ((p.Amount < 0 OR p.Quantity < 0) IS 1) = st.Reversal
                                AND ABS(p.Quantity) = ABS(st.Quantity)
                                AND ABS(p.Amount) = ABS(st.Amount)) o
                      WHERE o.Place = (SELECT COUNT(*) FROM Inventory..tbInvStockCard e
                                        WHERE e.IDNum = TRIM(@IDNum) AND e.ItemID = st.ItemID
                                          AND e.RefNum = st.RefNum AND e.UserID = st.UserID
                                          AND e.LocationID = st.LocationID
                                          AND e.RevenueID = st.StockRevenue
                                          AND ((e.Amount < 0 OR e.Quantity < 0) IS 1) = st.Reversal
                                          AND ABS(e.Quantity) = ABS(st.Quantity)
                                          AND ABS(e.Amount) = ABS(st.Amount)
                                          AND CASE WHEN st.Reversal THEN e.LineID >= st.LineID
                                                   ELSE e.LineID <= st.LineID END)),
                    CASE WHEN NOT st.Reversal THEN
                    (SELECT MIN(p.Description)
                       FROM Patient_Data..tberChargePrint p
                      WHERE p.UserID = st.UserID AND p.ChargeSlip = st.RefNum
                        AND p.ItemID = st.ItemID AND p.RevenueID IN (SELECT RevenueID FROM keepers)
                        AND p.Amount >= 0 AND p.Quantity >= 0
                        AND p.Quantity = ABS(st.Quantity) AND p.Amount = ABS(st.Amount)) END),
           st.Quantity, st.Amount, st.RefNum, st.TransDate, st.UserID, st.LocationID,
           CASE WHEN st.Reversal THEN 'C' ELSE 'D' END, coalesce(st.DosageID, ''),
           1, st.LineID
      FROM stock st
    )
 ORDER BY TransDate, SortKind, SortLine;
