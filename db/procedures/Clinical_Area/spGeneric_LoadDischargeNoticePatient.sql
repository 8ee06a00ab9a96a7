-- The discharge notice of one admission with the patient, and the department's clearing if done. The discharge nurse is named (a name stored as such stays).
CREATE PROCEDURE Clinical_Area..spGeneric_LoadDischargeNoticePatient
    @RevenueID varchar(10),
    @IdNum varchar(20)
AS
SELECT m.LastName, m.FirstName, m.MiddleName,
       coalesce(p.HospNum, n.HospNum) AS HospNum,
       n.IDNUM AS IdNum,
       p.AdmDate AS AdmDate,
       coalesce(p.RoomID, n.RoomID) AS RoomID,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS Doctor,
       n.NoticeDate AS noticedate,
       n.OrderedDate AS OrderedDate,
       coalesce((SELECT TRIM(coalesce(e.LastName, '') || ', ' || coalesce(e.FirstName, '') || ' ' || coalesce(e.MiddleName, ''))
                   FROM Password..tbPasswordMain e WHERE e.EmployeeID = n.DischargeNurse LIMIT 1),
                n.DischargeNurse) AS DischargeNurse,
       n.Remarks AS remarks,
       k.UserID AS UserID,
       k.ClearDate AS ClearDate,
       k.ClearRemarks AS ClearRemarks
  FROM STATION..TBNURSEDISCHARGENOTICE n
  LEFT JOIN Patient_Data..tbPatient p ON p.IdNum = n.IDNUM
  LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = coalesce(p.HospNum, n.HospNum)
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDr1
  LEFT JOIN STATION..tbNurseDepartmentClearance k
         ON k.IDNum = n.IDNUM AND k.RevenueID = RTRIM(@RevenueID) AND k.ClearDate IS NOT NULL
 WHERE n.IDNUM = TRIM(@IdNum);
