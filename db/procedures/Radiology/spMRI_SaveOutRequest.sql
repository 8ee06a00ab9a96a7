-- An MRI ("MI") request of the slip; its charge line is written by the charge save itself.
CREATE PROCEDURE Radiology..spMRI_SaveOutRequest
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Quantity varchar(30),
    @Amount varchar(30),
    @HospNum varchar(20),
    @DoctorID varchar(20),
    @UserID varchar(20),
    @ChargeSlip varchar(20),
    @RoomID varchar(20),
    @Reserved1 int,
    @Reserved2 int,
    @Reserved3 int,
    @Reserved4 int,
    @Reserved5 int,
    @Reserved6 int,
    @Reserved7 int,
    @Reserved8 varchar(20),
    @RevenueID varchar(10)
AS
INSERT INTO Radiology..tbRadioRequest
    (ExamType, RevenueID, PatientType, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, UserID,
     ChargeSlip, RoomID, TransDate, RecordStatus)
VALUES (NULL, coalesce(NULLIF(TRIM(@RevenueID), ''), 'MI'), NULL, TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), @UserID, TRIM(@ChargeSlip), @RoomID, GETDATE(), '');
