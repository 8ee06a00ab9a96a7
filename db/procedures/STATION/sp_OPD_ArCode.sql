-- The department's credit-memo (receivable) code, for the credit line of a cancel.
CREATE PROCEDURE STATION..sp_OPD_ArCode
    @RevenueID varchar(10)
AS
SELECT RevenueID AS cmcode FROM Build_File..tbCoRevenueCode WHERE RevenueID = TRIM(@RevenueID);
