-- The revenue codes a user may work under, with the access setting spelled out and the on/off status
-- as a fourth column (read by position in the rights editor): the user's own rows by code, then every
-- other active revenue code as "No Access" with status "0", so that the rights editor can grant it.
CREATE PROCEDURE Clinical_Area..spGeneric_GetRevenueAccess
    @EmployeeID varchar(20)
AS
SELECT l.MenuID, l.Menu, l.Setting, l.Status
  FROM (SELECT a.RevenueID AS MenuID,
               a.RevenueName AS Menu,
               CASE UPPER(a.RevTransSetting)
                    WHEN 'D' THEN 'Default'
                    WHEN 'Y' THEN 'Can Access'
                    WHEN 'I' THEN 'Immediate'
                    WHEN 'N' THEN 'No Access'
                    ELSE '' END AS Setting,
               CASE WHEN a.Status = 1 THEN '1' ELSE '0' END AS Status,
               0 AS Held
          FROM Clinical_Area..tbGenericAccess a
         WHERE a.UserID = @EmployeeID
        UNION ALL
        SELECT r.RevenueID, r.ItemName, 'No Access', '0', 1
          FROM Build_File..tbCoRevenueCode r
         WHERE coalesce(r.recordstatus, 'A') = 'A'
           AND NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericAccess x
                            WHERE x.UserID = @EmployeeID AND x.RevenueID = r.RevenueID)) l
 ORDER BY l.Held, l.MenuID;
