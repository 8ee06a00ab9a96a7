-- Stores a template result under its result number and template; saving the same
-- result and template again replaces it. Saved without a template, a written result
-- rewrites the row spGeneric_GetResult shows (its newest), keeping that row's template,
-- so a re-save never adds a second row.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveResult
    @ResultID varchar(20),
    @Refnum varchar(20),
    @HospNum varchar(20),
    @Idnum varchar(20),
    @RevenueID varchar(10),
    @ExamID varchar(20),
    @ReadersID varchar(20),
    @UserID varchar(20),
    @Resultrtf text,
    @FormatId varchar(20),
    @CaseNum varchar(20)
AS
UPDATE Clinical_Area..tbGenericResults
   SET HospNum = @HospNum, Idnum = @Idnum, Refnum = @Refnum, RevenueID = @RevenueID, ExamID = @ExamID,
       VerifiedDate = GETDATE(), ReadersID = @ReadersID, UserID = @UserID, Resultrtf = @Resultrtf,
       CaseNum = @CaseNum
 WHERE NULLIF(TRIM(@FormatId), '') IS NULL
   AND rowid = (SELECT s.rowid FROM Clinical_Area..tbGenericResults s
                 WHERE s.ResultID = TRIM(@ResultID)
                 ORDER BY s.VerifiedDate DESC, s.rowid DESC LIMIT 1);
DELETE FROM Clinical_Area..tbGenericResults
 WHERE ResultID = TRIM(@ResultID) AND FormatId = CAST(NULLIF(TRIM(@FormatId), '') AS INTEGER);
INSERT INTO Clinical_Area..tbGenericResults
    (HospNum, Idnum, ResultID, Refnum, RevenueID, ExamID, VerifiedDate, Result, ReadersID, UserID,
     FormatId, Resultrtf, CaseNum)
SELECT @HospNum, @Idnum, TRIM(@ResultID), @Refnum, @RevenueID, @ExamID, GETDATE(), NULL, @ReadersID, @UserID,
       CAST(NULLIF(TRIM(@FormatId), '') AS INTEGER), @Resultrtf, @CaseNum
 WHERE NOT (NULLIF(TRIM(@FormatId), '') IS NULL
            AND EXISTS (SELECT 1 FROM Clinical_Area..tbGenericResults s WHERE s.ResultID = TRIM(@ResultID)));
