-- The rights of a kind and group offered in the rights editor, each with the user's
-- status "1"/"0" (no stored right = "0").
CREATE PROCEDURE Clinical_Area..spGeneric_GetUserMenu
    @EmployeeID varchar(20),
    @Kind varchar(1),
    @MenuGroup varchar(1)
AS
SELECT m.MenuID, m.Description,
       CASE WHEN s.Status = 1 THEN '1' ELSE '0' END AS Status
  FROM Clinical_Area..tbGenericUserMenu m
  LEFT JOIN Clinical_Area..tbGenericUserSetting s
         ON s.employeeid = @EmployeeID AND s.menuid = m.MenuID
 WHERE m.Kind = TRIM(@Kind) AND m.MenuGroup = TRIM(@MenuGroup)
 ORDER BY CAST(m.MenuID AS INTEGER), m.MenuID;
