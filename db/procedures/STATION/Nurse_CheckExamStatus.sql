-- A row when the patient already has an open request for the item in the department.
CREATE PROCEDURE STATION..Nurse_CheckExamStatus
    @IdNum varchar(20),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
SELECT RequestDate FROM STATION..tbNurseCommunicationFile
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID) AND RevenueID = TRIM(@RevenueID)
   AND coalesce(RecordStatus, '') = ''
 ORDER BY RequestDate DESC;
