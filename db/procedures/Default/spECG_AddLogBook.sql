-- The request's one log-book entry: who read it, when, and for which patient; every save
-- of the result writes it again.
CREATE PROCEDURE spECG_AddLogBook
    @HospNum varchar(20),
    @IdNum varchar(20),
    @RequestNum varchar(20),
    @ItemID varchar(20),
    @TransDate datetime,
    @ResultDate datetime,
    @PatientType varchar(1),
    @UserID varchar(20),
    @DoctorID varchar(20),
    @LogStatus varchar(1),
    @CardioID varchar(20)
AS
INSERT INTO tbECGLogBook (RequestNum, HospNum, IdNum, ItemID, TransDate, resultdate, PatientType,
                          UserID, DoctorID, LogStatus, CardioID)
VALUES (TRIM(@RequestNum), TRIM(@HospNum), TRIM(@IdNum), TRIM(@ItemID), @TransDate, @ResultDate,
        @PatientType, @UserID, TRIM(@DoctorID), @LogStatus, TRIM(@CardioID))
ON CONFLICT (RequestNum) DO UPDATE SET
    HospNum = excluded.HospNum, IdNum = excluded.IdNum, ItemID = excluded.ItemID,
    TransDate = excluded.TransDate, resultdate = excluded.resultdate, PatientType = excluded.PatientType,
    UserID = excluded.UserID, DoctorID = excluded.DoctorID, LogStatus = excluded.LogStatus,
    CardioID = excluded.CardioID;
