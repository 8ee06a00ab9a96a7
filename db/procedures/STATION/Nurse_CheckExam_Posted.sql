-- A row when the item was already charged to the patient in the department today:
-- by the module's charges, or by a ward request closed today.
CREATE PROCEDURE STATION..Nurse_CheckExam_Posted
    @IdNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT TransDate AS processdate FROM Clinical_Area..tbGenericMaster
 WHERE IdNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND date(TransDate) = date(GETDATE())
UNION ALL
SELECT ProcessDate FROM STATION..tbNurseCommunicationFile
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND RecordStatus = 'X' AND date(ProcessDate) = date(GETDATE());
