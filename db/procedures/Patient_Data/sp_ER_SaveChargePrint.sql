-- One line of the charge print for a medicine or supply. It belongs to the slip and user of
-- the stock-card line of the same item that this workstation wrote just before, so that
-- each save prints and clears only its own lines.
CREATE PROCEDURE Patient_Data..sp_ER_SaveChargePrint
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @RevenueID varchar(10),
    @Description varchar(255)
AS
INSERT INTO Patient_Data..tberChargePrint
    (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip, PrintDate)
SELECT TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       TRIM(@RevenueID), @Description, l.UserID, l.RefNum, GETDATE()
  FROM (SELECT NULL AS k) z
  LEFT JOIN (SELECT UserID, RefNum FROM Inventory..tbInvStockCard
              WHERE LineID = last_insert_rowid() AND ItemID = TRIM(@ItemID)) l ON 1 = 1;
