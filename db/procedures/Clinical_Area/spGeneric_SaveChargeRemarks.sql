-- Keeps the remarks typed on a slip; a later save of the same slip replaces them.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveChargeRemarks
    @IDNum varchar(20),
    @ChargeSlip varchar(20),
    @Remarks varchar(1000)
AS
INSERT INTO Clinical_Area..tbGenericChargeRemarks (IDNum, ChargeSlip, Remarks, TransDate)
VALUES (TRIM(@IDNum), TRIM(@ChargeSlip), coalesce(@Remarks, ''), GETDATE())
ON CONFLICT (IDNum, ChargeSlip) DO UPDATE SET Remarks = excluded.Remarks, TransDate = excluded.TransDate;
