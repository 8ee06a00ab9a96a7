-- Whether a user may sign a transaction for the department: the user's stored access code
-- for the department must equal, byte for byte, the enciphered code typed. Only the user's
-- name comes back, and only when accepted; the stored code never leaves the database.
CREATE PROCEDURE Clinical_Area..sp_Check_User_Department_Access
    @EmployeeID varchar(20),
    @AccessCode varchar(100),
    @ModuleID varchar(10)
AS
SELECT u.LastName, u.FirstName, u.MiddleName
  FROM Password..tbPasswordModuleAccess a
  JOIN Password..tbPasswordMaster p ON p.EmployeeID = a.EmployeeID
  JOIN Password..tbPasswordMain u ON u.EmployeeID = a.EmployeeID
 WHERE a.EmployeeID = TRIM(@EmployeeID)
   AND a.ModuleID = TRIM(@ModuleID)
   AND coalesce(p.Status, 'A') = 'A'
   AND a.AccessCode IS NOT NULL
   AND CAST(TRIM(a.AccessCode) AS BLOB) = CAST(TRIM(@AccessCode) AS BLOB)
 ORDER BY CASE WHEN u.DepartmentID = TRIM(@ModuleID) THEN 0 ELSE 1 END, u.DepartmentID
 LIMIT 1;
