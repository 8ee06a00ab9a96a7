-- Posts the credit line that reverses a cancelled charge in the patient's bill (daily bill
-- for admissions, out-patient bill otherwise), with a negative amount and quantity and the
-- department's credit-memo code. The patient class is kept as passed.
CREATE PROCEDURE STATION..OPDRegistration_UpdateCharging
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @UserID varchar(20),
    @PatientType varchar(1),
    @DRCR varchar(1),
    @RoomID varchar(20),
    @RefNum varchar(20),
    @CMCode varchar(20)
AS
INSERT INTO Billing..tbBillDailyBill
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, RefNum, CMCode)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID), -ABS(a), -ABS(q), @TransDate, TRIM(@RevenueID), 'X',
       @UserID,
       (SELECT b.Description FROM Billing..tbBillDailyBill b
         WHERE b.IDNum = TRIM(@IDNum) AND b.ItemID = TRIM(@ItemID) AND b.RefNum = TRIM(@RefNum)
         ORDER BY b.LineID LIMIT 1),
       @PatientType, coalesce(NULLIF(UPPER(TRIM(@DRCR)), ''), 'C'), @RoomID, TRIM(@RefNum), TRIM(@CMCode)
  FROM (SELECT CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC) AS a,
               CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC) AS q)
 WHERE TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*';
INSERT INTO Billing..tbBillOPDailyOut
    (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, RecordStatus, UserID,
     Description, PatientType, DRCR, RoomID, RefNum, CMCode)
SELECT TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID), -ABS(a), -ABS(q), @TransDate, TRIM(@RevenueID), 'X',
       @UserID,
       (SELECT b.Description FROM Billing..tbBillOPDailyOut b
         WHERE b.IDNum = TRIM(@IDNum) AND b.ItemID = TRIM(@ItemID) AND b.RefNum = TRIM(@RefNum)
         ORDER BY b.LineID LIMIT 1),
       @PatientType, coalesce(NULLIF(UPPER(TRIM(@DRCR)), ''), 'C'), @RoomID, TRIM(@RefNum), TRIM(@CMCode)
  FROM (SELECT CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC) AS a,
               CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC) AS q)
 WHERE NOT (TRIM(@IDNum) <> '' AND TRIM(@IDNum) NOT GLOB '*[^0-9]*');
