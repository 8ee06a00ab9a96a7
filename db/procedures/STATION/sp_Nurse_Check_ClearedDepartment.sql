-- When the department has cleared the patient for discharge.
CREATE PROCEDURE STATION..sp_Nurse_Check_ClearedDepartment
    @IdNum varchar(20),
    @RevenueID varchar(10)
AS
SELECT ClearDate FROM STATION..tbNurseDepartmentClearance
 WHERE IDNum = TRIM(@IdNum) AND RevenueID = TRIM(@RevenueID);
