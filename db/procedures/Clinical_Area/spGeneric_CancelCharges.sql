-- What is still charged of an item on a slip: its bill lines (charges less credits) and,
-- for medicines and supplies, its stock-card lines (given less taken back). Nothing posted
-- means nothing left to cancel.
CREATE PROCEDURE Clinical_Area..spGeneric_CancelCharges
    @IDNum varchar(20),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
SELECT coalesce(SUM(Amount), 0) AS Amount
  FROM (SELECT Amount FROM Billing..tbBillDailyBill
         WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID) AND RefNum = TRIM(@ChargeSlip)
           AND RevenueID = TRIM(@RevenueID)
        UNION ALL
        SELECT Amount FROM Billing..tbBillOPDailyOut
         WHERE IDNum = TRIM(@IDNum) AND ItemID = TRIM(@ItemID) AND RefNum = TRIM(@ChargeSlip)
           AND RevenueID = TRIM(@RevenueID)
        UNION ALL
        SELECT s.Amount FROM Inventory..tbInvStockCard s
         WHERE s.IDNum = TRIM(@IDNum) AND s.ItemID = TRIM(@ItemID) AND s.RefNum = TRIM(@ChargeSlip)
           AND s.RevenueID = coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '')
                                       FROM Build_File..tbCoRevenueCode r
                                      WHERE r.RevenueID = TRIM(@RevenueID)), TRIM(@RevenueID)));
