-- The senior-citizen discount of one item of a slip.
CREATE PROCEDURE Patient_Data..sp_TULV_SaveSeniorDiscountDetails
    @IDNum varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10),
    @ItemID varchar(20),
    @Quantity numeric(18, 2),
    @Amount numeric(18, 2),
    @Price numeric(18, 2),
    @Discount numeric(18, 2),
    @LocationID varchar(10)
AS
INSERT INTO Patient_Data..tbSeniorDiscount
    (IDNum, ChargeSlip, RevenueID, ItemID, Quantity, Amount, Price, Discount, LocationID, TransDate)
VALUES (TRIM(@IDNum), TRIM(@ChargeSlip), @RevenueID, @ItemID, @Quantity, @Amount, @Price, @Discount,
        @LocationID, GETDATE());
