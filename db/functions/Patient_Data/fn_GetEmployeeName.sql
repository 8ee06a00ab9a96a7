-- An employee's display name: last name, first name and middle name.
CREATE FUNCTION Patient_Data..fn_GetEmployeeName (@EmployeeID varchar(20)) RETURNS varchar(120) AS
SELECT TRIM(coalesce(LastName, '') || ', ' || coalesce(FirstName, '') || ' ' || coalesce(MiddleName, ''))
  FROM Password..tbPasswordMain
 WHERE EmployeeID = @EmployeeID
 LIMIT 1;
