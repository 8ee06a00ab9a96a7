-- The active discharge notices, each with the department's clearing date (null = not cleared). The discharge nurse is named (a name stored as such stays).
CREATE PROCEDURE Clinical_Area..spGeneric_LoadDischargeNotice
    @RevenueID varchar(10)
AS
SELECT TRIM(coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')) AS PatientName,
       coalesce(p.RoomID, n.RoomID) AS RoomID,
       n.IDNUM AS IdNum,
       coalesce((SELECT TRIM(coalesce(e.LastName, '') || ', ' || coalesce(e.FirstName, '') || ' ' || coalesce(e.MiddleName, ''))
                   FROM Password..tbPasswordMain e WHERE e.EmployeeID = n.DischargeNurse LIMIT 1),
                n.DischargeNurse) AS DischargeNurse,
       n.NoticeDate AS noticedate,
       k.ClearDate AS ClearDate
  FROM STATION..TBNURSEDISCHARGENOTICE n
  LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = n.IDNUM
  LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = coalesce(p.HospNum, n.HospNum)
  LEFT JOIN STATION..tbNurseDepartmentClearance k ON k.IDNum = n.IDNUM AND k.RevenueID = RTRIM(@RevenueID)
 WHERE n.RECORDSTATUS IN ('F', 'P')
 ORDER BY n.NoticeDate, n.IDNUM;
