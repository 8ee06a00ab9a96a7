-- A user's audit-trail lines of the module from the first through the last day given.
CREATE PROCEDURE Clinical_Area..sp_Load_Generic_UserLogs
    @StartDate datetime,
    @EndDate datetime,
    @UserID varchar(20)
AS
SELECT TransDate, remarks, UserID, DepartmentID
  FROM Clinical_Area..tbGenericAuditTrail
 WHERE DepartmentID = 'GC'
   AND UserID = TRIM(@UserID)
   AND TransDate >= date(@StartDate)
   AND TransDate < date(@EndDate, '+1 day')
 ORDER BY TransDate, LogID;
