-- Charges an imaging exam of an out-patient ("O"): the request goes to the radiology request file
-- (exam type "1" CT, "2" X-ray, "3" ultrasound, "6" centre for women) and the charge to the
-- patient's bill under the slip, where the posted-charges list and the cancel find it.
CREATE PROCEDURE Clinical_Area..spGeneric_Radio_SaveOutCharge
    @ExamType varchar(2),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Quantity varchar(30),
    @Amount varchar(30),
    @HospNum varchar(20),
    @DoctorID varchar(20),
    @UserID varchar(20),
    @ChargeSlip varchar(20),
    @RoomID varchar(20),
    @RevenueID varchar(10)
AS
INSERT INTO Radiology..tbRadioRequest
    (ExamType, RevenueID, PatientType, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, UserID,
     ChargeSlip, RoomID, TransDate, RecordStatus)
VALUES (TRIM(@ExamType), TRIM(@RevenueID), 'O', TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), @UserID, TRIM(@ChargeSlip), @RoomID, GETDATE(), '');
INSERT INTO Billing..tbBillDailyBill
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       GETDATE(), TRIM(@RevenueID), 'X', @UserID,
       (SELECT x.Description FROM Billing..tbBillExamListing x
         WHERE x.RevenueID = TRIM(@RevenueID) AND x.ItemID = TRIM(@ItemID)),
       'O', 'D', @RoomID, TRIM(@DoctorID), TRIM(@ChargeSlip)
 WHERE TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*';
INSERT INTO Billing..tbBillOPDailyOut
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
       CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
       GETDATE(), TRIM(@RevenueID), 'X', @UserID,
       (SELECT x.Description FROM Billing..tbBillExamListing x
         WHERE x.RevenueID = TRIM(@RevenueID) AND x.ItemID = TRIM(@ItemID)),
       'O', 'D', @RoomID, TRIM(@DoctorID), TRIM(@ChargeSlip)
 WHERE NOT (TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*');
