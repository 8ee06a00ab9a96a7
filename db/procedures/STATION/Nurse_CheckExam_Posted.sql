-- A row when the item was already charged to or done for the patient in the department today:
-- a charge line of the patient's bill, the module's own charge, or a ward request processed today.
CREATE PROCEDURE STATION..Nurse_CheckExam_Posted
    @IdNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT TransDate AS processdate FROM Billing..tbBillDailyBill
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND DRCR = 'D' AND date(TransDate) = date(GETDATE())
UNION ALL
SELECT TransDate FROM Billing..tbBillOPDailyOut
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND DRCR = 'D' AND date(TransDate) = date(GETDATE())
UNION ALL
SELECT TransDate FROM Clinical_Area..tbGenericMaster
 WHERE IdNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND date(TransDate) = date(GETDATE())
UNION ALL
SELECT ProcessDate FROM STATION..tbNurseCommunicationFile
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND coalesce(RecordStatus, '') <> 'R' AND date(ProcessDate) = date(GETDATE());
