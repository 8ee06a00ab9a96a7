-- Records on the ward's log-book entry of the exam that its result was written, when and by whom.
CREATE PROCEDURE spECG_UpdateNurseLogBook
    @IdNum varchar(20),
    @ItemID varchar(20),
    @PatientType varchar(1),
    @Reserved varchar(20),
    @ResultDate datetime,
    @UserID varchar(20)
AS
UPDATE STATION..TbNurseLogbook
   SET ResultDate = @ResultDate, ProcessBy = @UserID, ProcessDate = GETDATE()
 WHERE idnum = TRIM(@IdNum) AND itemid = TRIM(@ItemID)
   AND coalesce(recordstatus, '') <> 'R' AND ResultDate IS NULL;
