-- Prepares the user's Holter report: one row per user, replaced at each printing.
CREATE PROCEDURE spECG_PrintHolter
    @PatientName varchar(100),
    @Address varchar(255),
    @ResultDate varchar(20),
    @Age varchar(20),
    @Sex varchar(10),
    @Height varchar(20),
    @Weight varchar(20),
    @BP varchar(20),
    @FinalReport text,
    @ReaderName varchar(100),
    @UserID varchar(20)
AS
INSERT INTO tbECGPrintHolter (UserID, PatientName, Address, ResultDate, Age, Sex, Height, Weight, BP,
                              FinalReport, ReaderName)
VALUES (TRIM(@UserID), @PatientName, @Address, @ResultDate, @Age, @Sex, @Height, @Weight, @BP,
        @FinalReport, @ReaderName)
ON CONFLICT (UserID) DO UPDATE SET
    PatientName = excluded.PatientName, Address = excluded.Address, ResultDate = excluded.ResultDate,
    Age = excluded.Age, Sex = excluded.Sex, Height = excluded.Height, Weight = excluded.Weight,
    BP = excluded.BP, FinalReport = excluded.FinalReport, ReaderName = excluded.ReaderName;
