-- A row when the account's company has item rates of its own.
CREATE PROCEDURE Build_File..spBuild_CanAddItems
    @AccountNum varchar(20)
AS
SELECT AccountNum FROM Build_File..tbCoCompany
 WHERE AccountNum = TRIM(@AccountNum) AND CanAddItems = 1;
