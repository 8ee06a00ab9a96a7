-- Keeps the Holter measurements and final report in the request's one report row,
-- whether it is the first save or an edit.
CREATE PROCEDURE spECG_SaveHolterReport
    @ViewingMode varchar(1),
    @RequestNum varchar(20),
    @Height varchar(20),
    @Weight varchar(20),
    @BP varchar(20),
    @ExamTime varchar(30),
    @FinalReport text
AS
DELETE FROM tbECGHolterReport WHERE RequestNum = RTRIM(LTRIM(@RequestNum));
INSERT INTO tbECGHolterReport (RequestNum, Height, Weight, BP, FinalReport, ExamTime)
VALUES (RTRIM(LTRIM(@RequestNum)), @Height, @Weight, @BP, @FinalReport, @ExamTime);
