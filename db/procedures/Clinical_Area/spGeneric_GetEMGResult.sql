-- A written EMG result with the staff member's and the reader's names.
CREATE PROCEDURE Clinical_Area..spGeneric_GetEMGResult
    @ResultID int
AS
SELECT r.ReadersID, r.AudiometristID AS Audiometristid, a.StaffName,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS ReaderName,
       r.ReportDate, r.Findings1, r.Findings2, r.Findings3, r.Findings4, r.Interpretation
  FROM Clinical_Area..tbGenericEMGResults r
  LEFT JOIN Clinical_Area..tbgenericaudiometrist a ON a.AudioMetristID = r.AudiometristID
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.ReadersID
 WHERE r.ResultID = @ResultID;
