-- The revenue codes a user may work under, with the access setting spelled out
-- and the on/off status as a fourth column (read by position in the rights editor), by code.
CREATE PROCEDURE Clinical_Area..spGeneric_GetRevenueAccess
    @EmployeeID varchar(20)
AS
SELECT a.RevenueID AS MenuID,
       a.RevenueName AS Menu,
       CASE UPPER(a.RevTransSetting)
            WHEN 'D' THEN 'Default'
            WHEN 'Y' THEN 'Can Access'
            WHEN 'I' THEN 'Immediate'
            WHEN 'N' THEN 'No Access'
            ELSE '' END AS Setting,
       CASE WHEN a.Status = 1 THEN '1' ELSE '0' END AS Status
  FROM Clinical_Area..tbGenericAccess a
 WHERE a.UserID = @EmployeeID
 ORDER BY a.RevenueID;
