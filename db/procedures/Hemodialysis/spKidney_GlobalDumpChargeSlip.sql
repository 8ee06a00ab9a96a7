-- One line of the user's assessment slip.
CREATE PROCEDURE Hemodialysis..spKidney_GlobalDumpChargeSlip
    @ItemKey varchar(30),
    @Particular varchar(255),
    @Quantity varchar(30),
    @Price varchar(30),
    @Amount varchar(30),
    @UserID varchar(20)
AS
INSERT INTO REPORTS..tbChargeSlip (UserID, ItemKey, Particular, Quantity, Price, Amount, DumpKind)
VALUES (TRIM(@UserID), TRIM(@ItemKey), @Particular,
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Quantity), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Price), ',', ''), ''), '0') AS NUMERIC),
        CAST(coalesce(NULLIF(REPLACE(TRIM(@Amount), ',', ''), ''), '0') AS NUMERIC), 'G');
