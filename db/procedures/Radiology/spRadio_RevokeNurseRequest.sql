-- Revokes an open ward request of any department, as the ward's own revoke does,
-- so that the next reload of the pending list no longer shows it.
-- Answers Revoked 1 when the request was revoked, 0 when it was no longer open (charged or
-- revoked meanwhile); the log-book entry is marked only with its open request.
CREATE PROCEDURE Radiology..spRadio_RevokeNurseRequest
    @RequestNum varchar(20),
    @EmployeeCode varchar(20)
AS
UPDATE STATION..TbNurseLogbook
   SET recordstatus = 'R'
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(recordstatus, '') = ''
   AND EXISTS (SELECT 1 FROM STATION..tbNurseCommunicationFile c
                WHERE c.RequestNum = TRIM(@RequestNum) AND coalesce(c.RecordStatus, '') = '');
UPDATE STATION..tbNurseCommunicationFile
   SET RecordStatus = 'R', RevokedBy = @EmployeeCode, RevokeDate = GETDATE()
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(RecordStatus, '') = '';
SELECT CASE WHEN changes() > 0 THEN 1 ELSE 0 END AS Revoked;
