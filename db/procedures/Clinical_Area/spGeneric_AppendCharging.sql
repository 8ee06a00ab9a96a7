-- Records one charge line of a slip in the patient's bill: admissions (numeric ID) in the
-- daily bill, out-patient visits and cash patients in the out-patient bill. "D" is a charge;
-- "C" a credit (the discount line), kept with a negative amount and quantity. The 18th value,
-- given by rows of departments without a request file of their own, is the ward-request
-- number or package code of the row.
CREATE PROCEDURE Clinical_Area..spGeneric_AppendCharging
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @RecordStatus varchar(1),
    @UserID varchar(20),
    @Description varchar(255),
    @PatientType varchar(1),
    @DRCR varchar(1),
    @RoomID varchar(20),
    @Reserved varchar(20),
    @DoctorID varchar(20),
    @RefNum varchar(20),
    @RequestNum varchar(20),
    @RowRequestNum varchar(20) = NULL
AS
INSERT INTO Billing..tbBillDailyBill
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum, RequestNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CASE WHEN UPPER(TRIM(@DRCR)) = 'C' THEN -ABS(a) ELSE a END,
       CASE WHEN UPPER(TRIM(@DRCR)) = 'C' THEN -ABS(q) ELSE q END,
       @TransDate, TRIM(@RevenueID), @RecordStatus, @UserID, @Description, @PatientType,
       UPPER(TRIM(@DRCR)), @RoomID, @DoctorID, TRIM(@RefNum),
       coalesce(NULLIF(TRIM(@RowRequestNum), ''), NULLIF(TRIM(@RequestNum), ''))
  FROM (SELECT CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC) AS a,
               CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC) AS q)
 WHERE TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*';
INSERT INTO Billing..tbBillOPDailyOut
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, DoctorID, RefNum, RequestNum)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
       CASE WHEN UPPER(TRIM(@DRCR)) = 'C' THEN -ABS(a) ELSE a END,
       CASE WHEN UPPER(TRIM(@DRCR)) = 'C' THEN -ABS(q) ELSE q END,
       @TransDate, TRIM(@RevenueID), @RecordStatus, @UserID, @Description, @PatientType,
       UPPER(TRIM(@DRCR)), @RoomID, @DoctorID, TRIM(@RefNum),
       coalesce(NULLIF(TRIM(@RowRequestNum), ''), NULLIF(TRIM(@RequestNum), ''))
  FROM (SELECT CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC) AS a,
               CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC) AS q)
 WHERE NOT (TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*');
