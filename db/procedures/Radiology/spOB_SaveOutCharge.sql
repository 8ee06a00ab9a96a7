-- Charges a centre-for-women exam of an out-patient: the request goes to the radiology
-- request file (exam type "6") and the charge to the patient's bill under the slip.
CREATE PROCEDURE Radiology..spOB_SaveOutCharge
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Quantity varchar(30),
    @Amount varchar(30),
    @HospNum varchar(20),
    @DoctorID varchar(20),
    @UserID varchar(20),
    @ChargeSlip varchar(20),
    @RoomID varchar(20),
    @Reserved1 varchar(20),
    @Reserved2 varchar(20),
    @Reserved3 varchar(20),
    @Reserved4 varchar(20),
    @Reserved5 varchar(20),
    @Reserved6 varchar(20),
    @Reserved7 varchar(20),
    @Reserved8 varchar(20),
    @Reserved9 varchar(20),
    @Reserved10 varchar(20),
    @RevenueID varchar(10)
AS
INSERT INTO Radiology..tbRadioRequest
    (ExamType, RevenueID, PatientType, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, UserID,
     ChargeSlip, RoomID, TransDate, RecordStatus)
VALUES ('6', coalesce(NULLIF(TRIM(@RevenueID), ''), 'WC'), 'O', TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), @UserID, TRIM(@ChargeSlip), @RoomID, GETDATE(), '');
INSERT INTO Billing..tbBillDailyBill
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       GETDATE(), coalesce(NULLIF(TRIM(@RevenueID), ''), 'WC'), 'X', @UserID,
       (SELECT x.Description FROM Billing..tbBillExamListing x
         WHERE x.RevenueID = coalesce(NULLIF(TRIM(@RevenueID), ''), 'WC') AND x.ItemID = TRIM(@ItemID)),
       'O', 'D', @RoomID, TRIM(@DoctorID), TRIM(@ChargeSlip)
 WHERE TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*';
INSERT INTO Billing..tbBillOPDailyOut
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       GETDATE(), coalesce(NULLIF(TRIM(@RevenueID), ''), 'WC'), 'X', @UserID,
       (SELECT x.Description FROM Billing..tbBillExamListing x
         WHERE x.RevenueID = coalesce(NULLIF(TRIM(@RevenueID), ''), 'WC') AND x.ItemID = TRIM(@ItemID)),
       'O', 'D', @RoomID, TRIM(@DoctorID), TRIM(@ChargeSlip)
 WHERE NOT (TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*');
