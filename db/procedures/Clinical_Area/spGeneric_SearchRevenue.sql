-- The department pick list: the revenue codes the user may charge whose name begins with
-- the text typed (or whose code equals it), by name.
CREATE PROCEDURE Clinical_Area..spGeneric_SearchRevenue
    @Mode varchar(1),
    @SearchText varchar(50),
    @EmployeeID varchar(20)
AS
SELECT coalesce(r.ItemName, a.RevenueName) AS Revenue, a.RevenueID AS RevenueID
  FROM Clinical_Area..tbGenericAccess a
  LEFT JOIN Build_File..tbCoRevenueCode r ON r.RevenueID = a.RevenueID
 WHERE a.UserID = @EmployeeID AND a.Status = 1 AND UPPER(a.RevTransSetting) = 'Y'
   AND (coalesce(r.ItemName, a.RevenueName) LIKE TRIM(coalesce(@SearchText, '')) || '%'
        OR a.RevenueID = TRIM(@SearchText))
 ORDER BY 1;
