-- Radiology: the imaging departments' request file and the operating-theatre readings.

CREATE TABLE Radiology..tbOTResult (
    SectionID TEXT COLLATE NOCASE NOT NULL,
    Interpretationcode TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    Interpretation TEXT,
    PRIMARY KEY (SectionID, Interpretationcode, HospNum, IDNum)
);

-- Requests of CT (1), X-ray (2), ultrasound (3), centre for women (6), MRI and mammography.
CREATE TABLE Radiology..tbRadioRequest (
    RequestID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExamType TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    DoctorID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    RecordStatus TEXT COLLATE NOCASE
);
CREATE INDEX ix_radiorequest_idnum ON Radiology..tbRadioRequest (IDNum, RevenueID);
