-- Stores the ear-care (OAE) result of a result number; a re-save replaces it.
CREATE PROCEDURE Clinical_Area..sp_Save_tbOAEREsults
    @ResultID int,
    @RefNum varchar(20),
    @HospNum varchar(20),
    @IDNum varchar(20),
    @ItemID varchar(20),
    @ReadersID varchar(20),
    @AudiometristID varchar(20),
    @FirstRightEar varchar(1),
    @SecondRightEar varchar(1),
    @FirstLeftEar varchar(1),
    @SecondLeftEar varchar(1),
    @Comments text
AS
INSERT INTO Clinical_Area..tbGenericOAEResults
    (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID,
     FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar, Comments, VerifiedDate)
VALUES (@ResultID, TRIM(@RefNum), @HospNum, @IDNum, @ItemID, @ReadersID, @AudiometristID,
        CAST(NULLIF(TRIM(@FirstRightEar), '') AS INTEGER), CAST(NULLIF(TRIM(@SecondRightEar), '') AS INTEGER),
        CAST(NULLIF(TRIM(@FirstLeftEar), '') AS INTEGER), CAST(NULLIF(TRIM(@SecondLeftEar), '') AS INTEGER),
        @Comments, GETDATE())
ON CONFLICT (ResultID) DO UPDATE SET
    RefNum = excluded.RefNum, HospNum = excluded.HospNum, IDNum = excluded.IDNum, ItemID = excluded.ItemID,
    ReadersID = excluded.ReadersID, AudiometristID = excluded.AudiometristID,
    FirstRightEar = excluded.FirstRightEar, SecondRightEar = excluded.SecondRightEar,
    FirstLeftEar = excluded.FirstLeftEar, SecondLeftEar = excluded.SecondLeftEar,
    Comments = excluded.Comments, VerifiedDate = excluded.VerifiedDate;
