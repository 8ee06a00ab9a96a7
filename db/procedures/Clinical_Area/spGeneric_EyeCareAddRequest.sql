-- An eye-care ("EC") request of the slip.
CREATE PROCEDURE Clinical_Area..spGeneric_EyeCareAddRequest
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ChargeSlip varchar(20),
    @ItemID varchar(20),
    @Amount varchar(30),
    @TransDate datetime,
    @PatientType varchar(1),
    @UserID varchar(20),
    @DoctorID varchar(20)
AS
INSERT INTO Clinical_Area..tbGenericDeptRequest
    (RevenueID, RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, PatientType,
     ChargeSlip, UserID, Stat, TransDate, RecordStatus)
VALUES ('EC', NULL, TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID), 1,
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC),
        TRIM(@DoctorID), TRIM(@PatientType), TRIM(@ChargeSlip), @UserID, 'N', @TransDate, '');
