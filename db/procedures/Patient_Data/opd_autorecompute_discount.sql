-- Before a charge of a slip is cancelled, scales the slip's discount credit lines (credit
-- lines without an item) to what stays charged, so the discount keeps its rate on the
-- remaining charges. The share is taken in decimals, whole amounts included.
CREATE PROCEDURE Patient_Data..opd_autorecompute_discount
    @ChargeSlip varchar(20),
    @IDNum varchar(20),
    @Amount varchar(30)
AS
UPDATE Billing..tbBillOPDailyOut AS d
   SET Amount = round(d.Amount * 1.0 * (g.Gross - g.Cancelled) / g.Gross, 2)
  FROM (SELECT SUM(Amount) AS Gross,
               MIN(SUM(Amount), ABS(CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC))) AS Cancelled
          FROM Billing..tbBillOPDailyOut
         WHERE IDNum = TRIM(@IDNum) AND RefNum = TRIM(@ChargeSlip) AND coalesce(ItemID, '') <> '') AS g
 WHERE d.IDNum = TRIM(@IDNum) AND d.RefNum = TRIM(@ChargeSlip) AND UPPER(d.DRCR) = 'C'
   AND coalesce(d.ItemID, '') = '' AND g.Gross > 0;
UPDATE Billing..tbBillDailyBill AS d
   SET Amount = round(d.Amount * 1.0 * (g.Gross - g.Cancelled) / g.Gross, 2)
  FROM (SELECT SUM(Amount) AS Gross,
               MIN(SUM(Amount), ABS(CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC))) AS Cancelled
          FROM Billing..tbBillDailyBill
         WHERE IDNum = TRIM(@IDNum) AND RefNum = TRIM(@ChargeSlip) AND coalesce(ItemID, '') <> '') AS g
 WHERE d.IDNum = TRIM(@IDNum) AND d.RefNum = TRIM(@ChargeSlip) AND UPPER(d.DRCR) = 'C'
   AND coalesce(d.ItemID, '') = '' AND g.Gross > 0;
