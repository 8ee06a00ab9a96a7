-- Stores the standard result of a result number; a re-save replaces it.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveStandardResult
    @ResultID int,
    @RefNum varchar(20),
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @ReadersID varchar(20),
    @AudiometristID varchar(20),
    @Findings text,
    @Interpretation text
AS
INSERT INTO Clinical_Area..tbGenericStandardResults
    (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID, Findings, Interpretation, VerifiedDate)
VALUES (@ResultID, TRIM(@RefNum), @HospNum, @IDNum, @ItemID, @ReadersID, @AudiometristID,
        @Findings, @Interpretation, GETDATE())
ON CONFLICT (ResultID) DO UPDATE SET
    RefNum = excluded.RefNum, HospNum = excluded.HospNum, IDNum = excluded.IDNum, ItemID = excluded.ItemID,
    ReadersID = excluded.ReadersID, AudiometristID = excluded.AudiometristID,
    Findings = excluded.Findings, Interpretation = excluded.Interpretation, VerifiedDate = excluded.VerifiedDate;
