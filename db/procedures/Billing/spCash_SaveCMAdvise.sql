-- One credit-memo advice for the cashier, pending ("2") until the cashier processes it.
CREATE PROCEDURE Billing..spCash_SaveCMAdvise
    @RevenueID varchar(10),
    @CMNum varchar(20),
    @ORNumber varchar(20),
    @PatientName varchar(100),
    @ItemID varchar(20),
    @UnitPrice numeric(18, 4),
    @Quantity numeric(18, 2),
    @Amount numeric(18, 2),
    @UserID varchar(20)
AS
INSERT INTO Billing..tbCMAdvise
    (CMNum, ORNumber, PatientName, RevenueID, ItemID, UnitPrice, Quantity, Amount, UserID, TransDate, Status)
VALUES (TRIM(@CMNum), TRIM(@ORNumber), @PatientName, TRIM(@RevenueID), TRIM(@ItemID), @UnitPrice,
        @Quantity, @Amount, TRIM(@UserID), GETDATE(), '2');
