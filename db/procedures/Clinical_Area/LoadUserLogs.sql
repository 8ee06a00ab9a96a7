-- A user's audit-trail lines of a department from the first through the last day given
-- (both whole days), oldest first.
CREATE PROCEDURE Clinical_Area..LoadUserLogs
    @StartDate datetime,
    @EndDate datetime,
    @DepartmentID varchar(10),
    @UserID varchar(20)
AS
SELECT TransDate, remarks, UserID, DepartmentID
  FROM Clinical_Area..tbGenericAuditTrail
 WHERE DepartmentID = @DepartmentID
   AND UserID = TRIM(@UserID)
   AND TransDate >= date(@StartDate)
   AND TransDate < date(@EndDate, '+1 day')
 ORDER BY TransDate, LogID;
