-- Stores the EMG result of a result number; a re-save replaces it.
CREATE PROCEDURE Clinical_Area..spGeneric_SaveEMGResult
    @ResultID int,
    @RefNum varchar(20),
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @ReadersID varchar(20),
    @AudiometristID varchar(20),
    @Findings1 text,
    @Findings2 text,
    @Findings3 text,
    @Findings4 text,
    @Interpretation text
AS
INSERT INTO Clinical_Area..tbGenericEMGResults
    (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID,
     Findings1, Findings2, Findings3, Findings4, Interpretation, ReportDate)
VALUES (@ResultID, TRIM(@RefNum), @HospNum, @IDNum, @ItemID, @ReadersID, @AudiometristID,
        @Findings1, @Findings2, @Findings3, @Findings4, @Interpretation, GETDATE())
ON CONFLICT (ResultID) DO UPDATE SET
    RefNum = excluded.RefNum, HospNum = excluded.HospNum, IDNum = excluded.IDNum, ItemID = excluded.ItemID,
    ReadersID = excluded.ReadersID, AudiometristID = excluded.AudiometristID,
    Findings1 = excluded.Findings1, Findings2 = excluded.Findings2, Findings3 = excluded.Findings3,
    Findings4 = excluded.Findings4, Interpretation = excluded.Interpretation, ReportDate = excluded.ReportDate;
