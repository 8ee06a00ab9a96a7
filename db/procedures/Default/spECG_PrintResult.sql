-- Prepares the user's ECG report: one row per user, replaced at each printing.
CREATE PROCEDURE spECG_PrintResult
    @PatientName varchar(100),
    @Age varchar(20),
    @ResultDate varchar(20),
    @RoomID varchar(20),
    @AttendingDoctor varchar(100),
    @ExamTime varchar(30),
    @Atrial varchar(50),
    @Ventricular varchar(50),
    @Rhythm varchar(100),
    @Axis varchar(50),
    @PWave varchar(50),
    @PRInterval varchar(50),
    @QRSDuration varchar(50),
    @QT varchar(50),
    @QRSComplex varchar(50),
    @STSegment varchar(50),
    @TWave varchar(50),
    @TransitionalZone varchar(50),
    @Comments text,
    @ReaderName varchar(100),
    @UserID varchar(20)
AS
INSERT INTO tbECGPrintResult (UserID, PatientName, Age, ResultDate, RoomID, AttendingDoctor, ExamTime,
    Atrial, Ventricular, Rhythm, Axis, PWave, PRInterval, QRSDuration, QT, QRSComplex, STSegment, TWave,
    TransitionalZone, Comments, ReaderName)
VALUES (TRIM(@UserID), @PatientName, @Age, @ResultDate, @RoomID, @AttendingDoctor, @ExamTime,
    @Atrial, @Ventricular, @Rhythm, @Axis, @PWave, @PRInterval, @QRSDuration, @QT, @QRSComplex, @STSegment,
    @TWave, @TransitionalZone, @Comments, @ReaderName)
ON CONFLICT (UserID) DO UPDATE SET
    PatientName = excluded.PatientName, Age = excluded.Age, ResultDate = excluded.ResultDate,
    RoomID = excluded.RoomID, AttendingDoctor = excluded.AttendingDoctor, ExamTime = excluded.ExamTime,
    Atrial = excluded.Atrial, Ventricular = excluded.Ventricular, Rhythm = excluded.Rhythm,
    Axis = excluded.Axis, PWave = excluded.PWave, PRInterval = excluded.PRInterval,
    QRSDuration = excluded.QRSDuration, QT = excluded.QT, QRSComplex = excluded.QRSComplex,
    STSegment = excluded.STSegment, TWave = excluded.TWave, TransitionalZone = excluded.TransitionalZone,
    Comments = excluded.Comments, ReaderName = excluded.ReaderName;
