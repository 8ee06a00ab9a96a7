-- A written ear-care result with the audiometrist's and the reader's names.
CREATE PROCEDURE Clinical_Area..spGeneric_GetEarCareResult
    @ResultID int
AS
SELECT r.ReadersID, r.AudiometristID AS Audiometristid, a.StaffName,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS ReaderName,
       r.VerifiedDate, r.FirstRightEar, r.SecondRightEar, r.FirstLeftEar, r.SecondLeftEar, r.Comments
  FROM Clinical_Area..tbGenericOAEResults r
  LEFT JOIN Clinical_Area..tbgenericaudiometrist a ON a.AudioMetristID = r.AudiometristID
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.ReadersID
 WHERE r.ResultID = @ResultID;
