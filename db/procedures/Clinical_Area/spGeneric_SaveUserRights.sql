-- Stores one menu right of a user: one row per user and menu code, replaced on a re-save.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveUserRights
    @EmployeeID varchar(20),
    @MenuID varchar(10),
    @Status int
AS
DELETE FROM Clinical_Area..tbGenericUserSetting
 WHERE employeeid = @EmployeeID AND menuid = @MenuID;
INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status)
VALUES (@EmployeeID, @MenuID, CASE WHEN @Status = 1 THEN 1 ELSE 0 END);
