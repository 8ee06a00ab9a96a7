-- The department's credit-memo (receivable) code, for the credit line of a cancel; a department
-- without a code of its own books the credit under its revenue code.
CREATE PROCEDURE STATION..sp_OPD_ArCode
    @RevenueID varchar(10)
AS
SELECT coalesce(NULLIF(TRIM(CMCode), ''), RevenueID) AS cmcode FROM Build_File..tbCoRevenueCode WHERE RevenueID = TRIM(@RevenueID);
