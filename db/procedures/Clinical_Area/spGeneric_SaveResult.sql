-- Stores a template result under its result number and template; saving the same
-- result and template again replaces it.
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
DELETE FROM Clinical_Area..tbGenericResults
 WHERE ResultID = TRIM(@ResultID) AND FormatId = CAST(NULLIF(TRIM(@FormatId), '') AS INTEGER);
INSERT INTO Clinical_Area..tbGenericResults
    (HospNum, Idnum, ResultID, Refnum, RevenueID, ExamID, VerifiedDate, Result, ReadersID, UserID,
     FormatId, Resultrtf, CaseNum)
VALUES (@HospNum, @Idnum, TRIM(@ResultID), @Refnum, @RevenueID, @ExamID, GETDATE(), NULL, @ReadersID, @UserID,
        CAST(NULLIF(TRIM(@FormatId), '') AS INTEGER), @Resultrtf, @CaseNum);
