-- Marks the ward's open request for the exam as processed now that its result is written;
-- the request stays open for charging.
CREATE PROCEDURE spECG_UpdateNurseCommunication
    @IdNum varchar(20),
    @ItemID varchar(20),
    @PatientType varchar(1),
    @Reserved varchar(20)
AS
UPDATE STATION..tbNurseCommunicationFile
   SET ProcessDate = GETDATE()
 WHERE IDNum = TRIM(@IdNum) AND ItemID = TRIM(@ItemID)
   AND coalesce(RecordStatus, '') = '' AND ProcessDate IS NULL;
