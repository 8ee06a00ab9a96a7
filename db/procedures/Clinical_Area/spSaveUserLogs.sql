-- Writes one audit-trail line, stamped with the database clock.
CREATE PROCEDURE Clinical_Area..spSaveUserLogs
    @DepartmentID varchar(10),
    @UserID varchar(20),
    @Remarks varchar(1000)
AS
INSERT INTO Clinical_Area..tbGenericAuditTrail (DepartmentID, UserID, remarks, TransDate)
VALUES (coalesce(@DepartmentID, ''), coalesce(@UserID, ''), @Remarks, GETDATE());
