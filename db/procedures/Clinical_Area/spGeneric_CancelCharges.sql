-- What is still charged of an item on a slip: its bill lines (charges less credits) and,
-- for medicines and supplies, its stock-card lines (given less taken back). Nothing posted
-- means nothing left to cancel. The lines of a table that has lines of the item are read from
-- the item's totals where Clinical_Area..tbGenericSlipItemTotal keeps them, however many lines
-- it has, and summed otherwise (an item written before the totals, until its next line).
CREATE PROCEDURE Clinical_Area..spGeneric_CancelCharges
    @IDNum varchar(20),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
SELECT coalesce(SUM(Amount), 0) AS Amount
  FROM (SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing..tbBillDailyBill
                                  WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID)
                                    AND RefNum = TRIM(@ChargeSlip) AND RevenueID = TRIM(@RevenueID))
                    THEN coalesce((SELECT t.Amount FROM Clinical_Area..tbGenericSlipItemTotal t
                                    WHERE t.IDNum = TRIM(@IDNum) AND t.ItemID = TRIM(@ItemID)
                                      AND t.RefNum = TRIM(@ChargeSlip) AND t.LineTable = 'D'
                                      AND t.RevenueID = TRIM(@RevenueID)),
                                  (SELECT SUM(Amount) FROM Billing..tbBillDailyBill
                                    WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID)
                                      AND RefNum = TRIM(@ChargeSlip) AND RevenueID = TRIM(@RevenueID))) END AS Amount
        UNION ALL
        SELECT CASE WHEN EXISTS (SELECT 1 FROM Billing..tbBillOPDailyOut
                                  WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID)
                                    AND RefNum = TRIM(@ChargeSlip) AND RevenueID = TRIM(@RevenueID))
                    THEN coalesce((SELECT t.Amount FROM Clinical_Area..tbGenericSlipItemTotal t
                                    WHERE t.IDNum = TRIM(@IDNum) AND t.ItemID = TRIM(@ItemID)
                                      AND t.RefNum = TRIM(@ChargeSlip) AND t.LineTable = 'O'
                                      AND t.RevenueID = TRIM(@RevenueID)),
                                  (SELECT SUM(Amount) FROM Billing..tbBillOPDailyOut
                                    WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID)
                                      AND RefNum = TRIM(@ChargeSlip) AND RevenueID = TRIM(@RevenueID))) END
        UNION ALL
        SELECT CASE WHEN EXISTS (SELECT 1 FROM Inventory..tbInvStockCard s
                                  WHERE s.IDNum = TRIM(@IDNum) AND s.ItemID = TRIM(@ItemID)
                                    AND s.RefNum = TRIM(@ChargeSlip) AND s.RevenueID = stock.RevenueID)
                    THEN coalesce((SELECT SUM(t.Amount) FROM Clinical_Area..tbGenericSlipItemTotal t
                                    WHERE t.IDNum = TRIM(@IDNum) AND t.ItemID = TRIM(@ItemID)
                                      AND t.RefNum = TRIM(@ChargeSlip) AND t.LineTable = 'S'
                                      AND t.RevenueID = stock.RevenueID),
                                  (SELECT SUM(s.Amount) FROM Inventory..tbInvStockCard s
                                    WHERE s.IDNum = TRIM(@IDNum) AND s.ItemID = TRIM(@ItemID)
                                      AND s.RefNum = TRIM(@ChargeSlip) AND s.RevenueID = stock.RevenueID)) END
          FROM (SELECT coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '')
                                   FROM Build_File..tbCoRevenueCode r
                                  WHERE r.RevenueID = TRIM(@RevenueID)), TRIM(@RevenueID)) AS RevenueID) AS stock);
