-- A line of the second assessment-slip dump. It names no user, so it is kept without one.
CREATE PROCEDURE Hemodialysis..spkidney_DumpChargeSlip
    @ItemKey varchar(30),
    @Particular varchar(255),
    @Quantity varchar(30),
    @Amount varchar(30)
AS
INSERT INTO REPORTS..tbChargeSlip (UserID, ItemKey, Particular, Quantity, Price, Amount, DumpKind)
VALUES ('', TRIM(@ItemKey), @Particular,
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        NULL,
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC), 'K');
