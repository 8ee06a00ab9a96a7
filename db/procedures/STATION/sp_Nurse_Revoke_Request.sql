-- Revokes an open ward request: it leaves the pending lists and can no longer be charged.
CREATE PROCEDURE STATION..sp_Nurse_Revoke_Request
    @RequestNum varchar(20),
    @UserID varchar(20)
AS
UPDATE STATION..tbNurseCommunicationFile
   SET RecordStatus = 'R', RevokedBy = @UserID, RevokeDate = GETDATE()
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(RecordStatus, '') = '';
UPDATE STATION..TbNurseLogbook
   SET recordstatus = 'R'
 WHERE RequestNum = TRIM(@RequestNum) AND coalesce(recordstatus, '') = '';
