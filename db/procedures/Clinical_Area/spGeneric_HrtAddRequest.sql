-- A heart-station ("HS") request of the slip.
CREATE PROCEDURE Clinical_Area..spGeneric_HrtAddRequest
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @Amount numeric(18, 2),
    @Reserved varchar(20),
    @PatientType varchar(1),
    @ChargeSlip varchar(20),
    @UserID varchar(20),
    @Quantity numeric(18, 2),
    @RevenueID varchar(10),
    @Stat varchar(1)
AS
INSERT INTO Clinical_Area..tbGenericDeptRequest
    (RevenueID, RequestNum, HospNum, IDNum, ItemID, Quantity, Amount, DoctorID, PatientType,
     ChargeSlip, UserID, Stat, TransDate, RecordStatus)
VALUES (coalesce(NULLIF(TRIM(@RevenueID), ''), 'HS'), NULL, TRIM(@HospNum), TRIM(@IDNum), TRIM(@ItemID),
        @Quantity, @Amount, NULL, TRIM(@PatientType), TRIM(@ChargeSlip), @UserID, TRIM(@Stat), GETDATE(), '');
