-- Revokes an open ward request of any department, as the ward's own revoke does,
-- so that the next reload of the pending list no longer shows it.
CREATE PROCEDURE Radiology..spRadio_RevokeNurseRequest
    @RequestNum varchar(20),
    @EmployeeCode varchar(20)
AS
UPDATE STATION..tbNurseCommunicationFile
   SET RecordStatus = 'R', RevokedBy = @EmployeeCode, RevokeDate = GETDATE()
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(RecordStatus, '') = '';
UPDATE STATION..TbNurseLogbook
   SET recordstatus = 'R'
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(recordstatus, '') = '';
