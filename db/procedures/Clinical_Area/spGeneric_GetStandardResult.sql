-- A written standard result with the staff member's and the reader's names and the exam's name.
CREATE PROCEDURE Clinical_Area..spGeneric_GetStandardResult
    @ResultID int
AS
SELECT r.ReadersID, r.AudiometristID AS Audiometristid, a.StaffName,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS ReaderName,
       r.VerifiedDate, r.Findings, r.Interpretation,
       (SELECT x.Description FROM Clinical_Area..tbGenericMaster g
          JOIN Billing..tbBillExamListing x ON x.RevenueID = g.RevenueID AND x.ItemID = g.ItemID
         WHERE g.ResultID = r.ResultID LIMIT 1) AS ExamName
  FROM Clinical_Area..tbGenericStandardResults r
  LEFT JOIN Clinical_Area..tbgenericaudiometrist a ON a.AudioMetristID = r.AudiometristID
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.ReadersID
 WHERE r.ResultID = @ResultID;
