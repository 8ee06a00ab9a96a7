-- Keeps the ECG readings in the request's one reading row (a first save or an edit alike,
-- so two users saving the same request leave one row), and the reading cardiologist
-- with the readings and in the request's log-book row.
CREATE PROCEDURE spECG_ResultSave
    @EditMode varchar(1),
    @RequestNum varchar(20),
    @atrial varchar(50),
    @ventric varchar(50),
    @pwave varchar(50),
    @pr_inter varchar(50),
    @qrs varchar(50),
    @st_seg varchar(50),
    @twave varchar(50),
    @qt_inter varchar(50),
    @interpret text,
    @Rhythm varchar(100),
    @BP varchar(20),
    @ResidentID varchar(20),
    @ExamTime varchar(30),
    @WT varchar(20),
    @QT varchar(50),
    @axis varchar(50),
    @TransitionalZone varchar(50),
    @Position varchar(50),
    @resultdate datetime,
    @diagnosis text,
    @CardioID varchar(20)
AS
DELETE FROM tbHrtECG WHERE RequestNum = RTRIM(LTRIM(@RequestNum));
INSERT INTO tbHrtECG (RequestNum, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave, qt_inter,
                      interpret, Rhythm, BP, ResidentID, ExamTime, WT, QT, axis, TransitionalZone,
                      Position, resultdate, diagnosis, CardioID)
VALUES (RTRIM(LTRIM(@RequestNum)), @atrial, @ventric, @pwave, @pr_inter, @qrs, @st_seg, @twave, @qt_inter,
        @interpret, @Rhythm, @BP, @ResidentID, @ExamTime, @WT, @QT, @axis, @TransitionalZone,
        @Position, @resultdate, @diagnosis, @CardioID);
UPDATE tbECGLogBook SET CardioID = @CardioID
 WHERE RequestNum = RTRIM(LTRIM(@RequestNum));
