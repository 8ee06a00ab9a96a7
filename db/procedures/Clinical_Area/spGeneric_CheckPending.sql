-- The number of open ward requests for the departments the user works with: the same
-- requests the pending-request list shows, so the button blinks exactly when it lists some.
CREATE PROCEDURE Clinical_Area..spGeneric_CheckPending
    @EmployeeID varchar(20)
AS
SELECT COUNT(*) AS TotalPending
  FROM STATION..tbNurseCommunicationFile c
 WHERE coalesce(c.RecordStatus, '') = ''
   AND c.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a
                        WHERE a.UserID = @EmployeeID);
