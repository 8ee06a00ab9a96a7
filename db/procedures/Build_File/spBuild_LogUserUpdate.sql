-- One line of the other departments' user-activity log, stamped with the database clock.
CREATE PROCEDURE Build_File..spBuild_LogUserUpdate
    @EmployeeCode varchar(20),
    @DepartmentCode varchar(10),
    @Remarks varchar(1000)
AS
INSERT INTO Build_File..tbBuildUserLog (EmployeeCode, DepartmentCode, Remarks, TransDate)
VALUES (@EmployeeCode, @DepartmentCode, @Remarks, GETDATE());
