-- An endoscopy ("EY") request under its drawn request number.
CREATE PROCEDURE Clinical_Area..sp_Endo_AddRequest
    @RevenueID varchar(10),
    @HospNum varchar(20),
    @IDNum varchar(20),
    @RequestNum varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @DoctorID varchar(20),
    @PatientType varchar(1),
    @ChargeSlip varchar(20),
    @UserID varchar(20),
    @RequestNum2 varchar(20),
    @Reserved1 varchar(20),
    @Amount2 varchar(30),
    @Stat varchar(10),
    @RevenueID2 varchar(10)
AS
INSERT INTO Clinical_Area..tbGenericDeptRequest
    (RevenueID, RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, PatientType,
     ChargeSlip, UserID, Stat, TransDate, RecordStatus)
VALUES (coalesce(NULLIF(TRIM(@RevenueID), ''), 'EY'), TRIM(@RequestNum), TRIM(@HospNum), TRIM(@IDNum),
        TRIM(@ItemID), 1, CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), TRIM(@PatientType), TRIM(@ChargeSlip), @UserID, TRIM(@Stat), GETDATE(), '');
