-- One line of the slip report. It belongs to the slip and user of the charge line of the
-- same item that this workstation wrote just before, so that each save prints and clears
-- only its own lines.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveChargePrint
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @RevenueID varchar(10),
    @Description varchar(255)
AS
INSERT INTO Clinical_Area..tbGenericChargePrint
    (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip, PrintDate)
SELECT TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       TRIM(@RevenueID), @Description, l.UserID, l.RefNum, GETDATE()
  FROM (SELECT NULL AS k) z
  LEFT JOIN (SELECT UserID, RefNum FROM Billing..tbBillDailyBill
              WHERE LineID = last_insert_rowid() AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
             UNION ALL
             SELECT UserID, RefNum FROM Billing..tbBillOPDailyOut
              WHERE LineID = last_insert_rowid() AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
             LIMIT 1) l ON 1 = 1;
