-- The company's own rate for an item of a department.
CREATE PROCEDURE Build_File..spBuild_GetItemRate
    @AccountNum varchar(20),
    @RevenueID varchar(10),
    @ItemID varchar(20)
AS
SELECT RateA FROM Build_File..tbCoCompanyRate
 WHERE AccountNum = TRIM(@AccountNum) AND RevenueID = TRIM(@RevenueID) AND ItemID = TRIM(@ItemID);
