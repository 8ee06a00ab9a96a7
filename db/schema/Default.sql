-- The connection's default database: ECG and Holter requests, readings and report data.

CREATE TABLE tbECGMaster (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    ResultStatus TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    PatientType TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE
);
CREATE INDEX ix_ecgmaster_idnum ON tbECGMaster (IdNum);

CREATE TABLE tbECGLogBook (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    resultdate DATETIME,
    PatientType TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    LogStatus TEXT COLLATE NOCASE,
    CardioID TEXT COLLATE NOCASE
);

CREATE TABLE tbHrtECG (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    atrial TEXT, ventric TEXT, pwave TEXT, pr_inter TEXT, qrs TEXT, st_seg TEXT, twave TEXT,
    qt_inter TEXT, interpret TEXT, Rhythm TEXT, BP TEXT,
    ResidentID TEXT COLLATE NOCASE,
    ExamTime TEXT, WT TEXT, QT TEXT, axis TEXT, TransitionalZone TEXT, Position TEXT,
    resultdate DATETIME,
    diagnosis TEXT,
    CardioID TEXT COLLATE NOCASE
);

CREATE TABLE tbECGHolterReport (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    Height TEXT, Weight TEXT, BP TEXT, FinalReport TEXT, ExamTime TEXT
);

-- Report data prepared for the ECG, Holter and ledger reports, per user.
CREATE TABLE tbECGPrintResult (
    UserID TEXT COLLATE NOCASE PRIMARY KEY,
    PatientName TEXT, Age TEXT, ResultDate TEXT, RoomID TEXT, AttendingDoctor TEXT, ExamTime TEXT,
    Atrial TEXT, Ventricular TEXT, Rhythm TEXT, Axis TEXT, PWave TEXT, PRInterval TEXT,
    QRSDuration TEXT, QT TEXT, QRSComplex TEXT, STSegment TEXT, TWave TEXT, TransitionalZone TEXT,
    Comments TEXT, ReaderName TEXT
);
CREATE TABLE tbECGPrintHolter (
    UserID TEXT COLLATE NOCASE PRIMARY KEY,
    PatientName TEXT, Address TEXT, ResultDate TEXT, Age TEXT, Sex TEXT, Height TEXT, Weight TEXT,
    BP TEXT, FinalReport TEXT, ReaderName TEXT
);
CREATE TABLE tbECGLedger (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ExamName TEXT,
    TransDate DATETIME,
    ResultStatus TEXT COLLATE NOCASE
);
CREATE INDEX ix_ecgledger_user ON tbECGLedger (UserID);
