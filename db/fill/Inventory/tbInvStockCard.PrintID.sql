-- The print line each stock-card line of a file made before lines named their print lines was written
-- with, linked once, as lines were paired with print lines then: of one slip, user, item, stock (the
-- stock-card code at its location, whichever department keeping it printed the line), kind (charge or
-- reversal), quantity and amount, the k-th line takes the k-th print line, charges counted from the first
-- and reversals from the newest. A line without a print line of its place stays unlinked. The reversals'
-- lines taken back are not known, and stay unnamed.
WITH lines AS (
    SELECT s.LineID AS LineID, s.RefNum AS RefNum, s.UserID AS UserID, s.ItemID AS ItemID,
           s.LocationID AS LocationID, s.RevenueID AS RevenueID,
           (s.Amount < 0 OR s.Quantity < 0) IS 1 AS Reversal, ABS(s.Quantity) AS Quantity,
           ABS(s.Amount) AS Amount,
           ROW_NUMBER() OVER (
               PARTITION BY s.IDNum, s.RefNum, s.UserID, s.ItemID, s.LocationID, s.RevenueID,
                            (s.Amount < 0 OR s.Quantity < 0) IS 1, ABS(s.Quantity), ABS(s.Amount)
               ORDER BY CASE WHEN (s.Amount < 0 OR s.Quantity < 0) IS 1 THEN -s.LineID ELSE s.LineID END)
               AS Place
      FROM Inventory..tbInvStockCard s
     WHERE s.PrintID IS NULL
       -- only the lines of a slip, user and item that has print lines: the rest have none to take
       AND EXISTS (SELECT 1 FROM Patient_Data..tberChargePrint e
                    WHERE e.UserID = s.UserID AND e.ChargeSlip = s.RefNum AND e.ItemID = s.ItemID)),
printed AS (
    SELECT p.PrintID AS PrintID, p.ChargeSlip AS ChargeSlip, p.UserID AS UserID, p.ItemID AS ItemID,
           k.LocationID AS LocationID,
           coalesce(NULLIF(TRIM(k.StockCardRevenueID), ''), k.RevenueID) COLLATE NOCASE AS RevenueID,
           (p.Amount < 0 OR p.Quantity < 0) IS 1 AS Reversal, ABS(p.Quantity) AS Quantity,
           ABS(p.Amount) AS Amount,
           ROW_NUMBER() OVER (
               PARTITION BY p.ChargeSlip, p.UserID, p.ItemID, k.LocationID,
                            coalesce(NULLIF(TRIM(k.StockCardRevenueID), ''), k.RevenueID) COLLATE NOCASE,
                            (p.Amount < 0 OR p.Quantity < 0) IS 1, ABS(p.Quantity), ABS(p.Amount)
               ORDER BY CASE WHEN (p.Amount < 0 OR p.Quantity < 0) IS 1 THEN -p.PrintID ELSE p.PrintID END)
               AS Place
      FROM Patient_Data..tberChargePrint p
      JOIN Build_File..tbCoRevenueCode k ON k.RevenueID = p.RevenueID
     WHERE coalesce(k.LocationID, '') <> '')
UPDATE Inventory..tbInvStockCard AS t
   SET PrintID = m.PrintID
  FROM (SELECT l.LineID AS LineID, p.PrintID AS PrintID
          FROM lines l
          JOIN printed p
            ON p.ChargeSlip = l.RefNum AND p.UserID = l.UserID AND p.ItemID = l.ItemID
           AND p.LocationID = l.LocationID AND p.RevenueID = l.RevenueID AND p.Reversal = l.Reversal
           AND p.Quantity = l.Quantity AND p.Amount = l.Amount AND p.Place = l.Place) m
 WHERE t.LineID = m.LineID;
