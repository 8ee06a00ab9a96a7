-- A mammography ("MM") request of the slip; its charge line is written by the charge save itself.
CREATE PROCEDURE Radiology..spMammo_SaveRequest
    @IDNum varchar(20),
    @HospNum varchar(20),
    @ChargeSlip varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @DoctorID varchar(20),
    @PatientType varchar(1),
    @RoomID varchar(20),
    @Reserved varchar(20),
    @UserID varchar(20)
AS
INSERT INTO Radiology..tbRadioRequest
    (ExamType, RevenueID, PatientType, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, UserID,
     ChargeSlip, RoomID, TransDate, RecordStatus)
VALUES (NULL, 'MM', TRIM(@PatientType), TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID), 1,
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), @UserID, TRIM(@ChargeSlip), @RoomID, GETDATE(), '');
