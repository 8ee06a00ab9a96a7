-- A written template result with its preparer, reader, template title and case number
-- (newest row first: the one a save without a template rewrites).
CREATE PROCEDURE Clinical_Area..spGeneric_GetResult
    @ResultID varchar(20)
AS
SELECT r.UserID AS VerifiedBy,
       (SELECT TRIM(coalesce(u.LastName, '') || ', ' || coalesce(u.FirstName, '') || ' ' || coalesce(u.MiddleName, ''))
          FROM Password..tbPasswordMain u WHERE u.EmployeeID = r.UserID LIMIT 1) AS StaffName,
       r.ReadersID AS ReadersID,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE 'DR. ' || coalesce(d.LastName, '') || ', ' || coalesce(d.FirstName, '') END AS ReaderName,
       r.VerifiedDate AS VerifiedDate,
       r.Resultrtf AS Interpretation,
       f.Description AS TemplateTitle,
       r.CaseNum AS CaseNum
  FROM Clinical_Area..tbGenericResults r
  LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = r.ReadersID
  LEFT JOIN Clinical_Area..tbGenericResultFormats f ON f.FormatID = r.FormatId
 WHERE r.ResultID = TRIM(@ResultID)
 ORDER BY r.VerifiedDate DESC, r.rowid DESC;
