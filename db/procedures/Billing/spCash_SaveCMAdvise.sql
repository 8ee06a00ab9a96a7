-- One credit-memo advice for the cashier, pending ("2") until the cashier processes it. Given the line it
-- credits (the cash assessment's TransNum), it is written only while that line is still open for a credit
-- memo: valid, paid on the receipt, of the department and item given, and credited by no advice of the
-- number's prefix (Billing..fn_CMAdviseOfLine); without the line it is written as before. Answers Saved 1
-- when the advice was written, 0 when the line was credited or processed meanwhile.
CREATE PROCEDURE Billing..spCash_SaveCMAdvise
    @RevenueID varchar(10),
    @CMNum varchar(20),
    @ORNumber varchar(20),
    @PatientName varchar(100),
    @ItemID varchar(20),
    @UnitPrice numeric(18, 4),
    @Quantity numeric(18, 2),
    @Amount numeric(18, 2),
    @UserID varchar(20),
    @AssessmentTransNum int = NULL
AS
INSERT INTO Billing..tbCMAdvise
    (CMNum, ORNumber, PatientName, RevenueID, ItemID, UnitPrice, Quantity, Amount, UserID, TransDate, Status,
     AssessmentTransNum)
SELECT TRIM(@CMNum), TRIM(@ORNumber), @PatientName, TRIM(@RevenueID), TRIM(@ItemID), @UnitPrice, @Quantity,
       @Amount, TRIM(@UserID), GETDATE(), '2', @AssessmentTransNum
 WHERE @AssessmentTransNum IS NULL
    OR EXISTS (SELECT 1 FROM Billing..tbCashAssessment a
                WHERE a.TransNum = @AssessmentTransNum AND a.ORNumber = TRIM(@ORNumber)
                  AND a.RevenueID = TRIM(@RevenueID) AND a.ItemID = TRIM(@ItemID)
                  AND coalesce(a.RecordStatus, '1') = '1'
                  AND Billing.dbo.fn_CMAdviseOfLine(a.TransNum, rtrim(TRIM(@CMNum), '0123456789')) IS NULL);
SELECT changes() AS Saved;
