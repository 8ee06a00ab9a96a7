-- The number of open ward requests for the departments the user works with (access switched
-- on): the same requests the pending-request list shows, so the button blinks exactly when it lists some.
-- Read from the open requests counted per department, so the check that every workstation
-- runs every minute costs the same however many requests the hospital has filed.
CREATE PROCEDURE Clinical_Area..spGeneric_CheckPending
    @EmployeeID varchar(20)
AS
SELECT coalesce(SUM(p.Pending), 0) AS TotalPending
  FROM STATION..tbNursePendingCount p
 WHERE p.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a
                        WHERE a.UserID = @EmployeeID AND a.Status = 1);
