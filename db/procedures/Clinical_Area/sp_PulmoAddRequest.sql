-- A pulmonary ("PA") request under its drawn request number.
CREATE PROCEDURE Clinical_Area..sp_PulmoAddRequest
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
    @RevenueID varchar(10),
    @Reserved2 varchar(20),
    @Reserved3 varchar(20),
    @Reserved4 varchar(20),
    @Reserved5 varchar(20)
AS
INSERT INTO Clinical_Area..tbGenericDeptRequest
    (RevenueID, RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, PatientType,
     ChargeSlip, UserID, Stat, TransDate, RecordStatus)
VALUES (coalesce(NULLIF(TRIM(@RevenueID), ''), 'PA'), TRIM(@RequestNum), TRIM(@HospNum), TRIM(@IDNum),
        TRIM(@ItemID), 1, CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), TRIM(@PatientType), TRIM(@ChargeSlip), @UserID, TRIM(@Stat), GETDATE(), '');
