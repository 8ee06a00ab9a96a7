-- The number of active discharge notices the department has not cleared yet.
CREATE PROCEDURE Clinical_Area..spGeneric_LoadDischargeNoticeCount
    @RevenueID varchar(10)
AS
SELECT COUNT(*) AS recCount
  FROM STATION..TBNURSEDISCHARGENOTICE n
 WHERE n.RECORDSTATUS IN ('F', 'P')
   AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDepartmentClearance k
                    WHERE k.IDNum = n.IDNUM AND k.RevenueID = RTRIM(@RevenueID)
                      AND k.ClearDate IS NOT NULL);
