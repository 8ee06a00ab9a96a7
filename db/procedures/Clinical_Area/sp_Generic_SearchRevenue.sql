-- Mode "1": the active revenue code equal to the code typed, with its attributes.
-- Mode "2": how many active revenue codes begin with the text or have a name beginning with it.
CREATE PROCEDURE Clinical_Area..sp_Generic_SearchRevenue
    @Mode varchar(1),
    @RevenueID varchar(50)
AS
SELECT RevenueID, ItemName AS Revenue, WithItems, SearchInventory, LocationID, NULL AS recCount
  FROM Build_File..tbCoRevenueCode
 WHERE TRIM(@Mode) = '1' AND RevenueID = @RevenueID AND coalesce(recordstatus, 'A') = 'A'
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL, COUNT(*)
  FROM Build_File..tbCoRevenueCode
 WHERE TRIM(@Mode) = '2' AND coalesce(recordstatus, 'A') = 'A'
   AND TRIM(@RevenueID) <> ''
   AND (RevenueID LIKE TRIM(@RevenueID) || '%' OR ItemName LIKE TRIM(@RevenueID) || '%')
HAVING TRIM(@Mode) = '2';
