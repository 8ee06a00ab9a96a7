-- Clears the patient of a discharge notice for the department, once: the first clearing's
-- date, user and remarks stay. Without a notice for the admission nothing is recorded. Answers how
-- many clearings it recorded (RowsCleared, 0 or 1), so that a save of a patient cleared meanwhile
-- elsewhere is not reported as its own.
CREATE PROCEDURE Clinical_Area..spGeneric_ClearPatientForDischarge
    @RevenueID varchar(10),
    @IdNum varchar(20),
    @EmployeeID varchar(20),
    @ClearRemarks varchar(500)
AS
INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate, ClearRemarks, UserID)
SELECT n.IDNUM, RTRIM(@RevenueID), GETDATE(), @ClearRemarks, @EmployeeID
  FROM STATION..TBNURSEDISCHARGENOTICE n
 WHERE n.IDNUM = TRIM(@IdNum)
ON CONFLICT (IDNum, RevenueID) DO UPDATE
   SET ClearDate = excluded.ClearDate, ClearRemarks = excluded.ClearRemarks, UserID = excluded.UserID
 WHERE ClearDate IS NULL;
SELECT changes() AS RowsCleared;
