-- The patient's open ward requests in the department.
CREATE PROCEDURE Clinical_Area..Generic_CheckWithPending
    @IdNum varchar(20),
    @RevenueID varchar(10)
AS
SELECT COUNT(*) AS Total
  FROM STATION..tbNurseCommunicationFile
 WHERE IDNum = TRIM(@IdNum) AND RevenueID = TRIM(@RevenueID)
   AND coalesce(RecordStatus, '') = '';
