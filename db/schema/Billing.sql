-- Billing: bill lines, department item lists, cash assessments and their counters.

-- Bill lines (the module's charge lines): in-patient admissions in tbBillDailyBill, out-patient
-- visits (ID ending in "B") in tbBillOPDailyOut. DRCR 'D' charge; 'C' credit, stored with a
-- negative Amount and Quantity. A credit this program writes names the line it takes back
-- (ReversesLineID, that line's LineID in the same table); one another program wrote names none.
CREATE TABLE Billing..tbBillDailyBill (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount NUMERIC,
    Quantity NUMERIC,
    TransDate DATETIME,
    RevenueID TEXT COLLATE NOCASE,
    RecordStatus TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DRCR TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    CMCode TEXT COLLATE NOCASE,
    ReversesLineID INTEGER
);
CREATE INDEX ix_dailybill_idnum ON Billing..tbBillDailyBill (IDNum, RevenueID);
CREATE INDEX ix_dailybill_refnum ON Billing..tbBillDailyBill (RefNum, IDNum, ItemID);
CREATE INDEX ix_dailybill_revenue_date ON Billing..tbBillDailyBill (RevenueID, TransDate);
-- The credits this program wrote, by the line each takes back, so that a cancel finds whether one names its
-- line without reading the item's other lines (the lines other programs wrote name none, and stay out).
CREATE INDEX ix_dailybill_reverses ON Billing..tbBillDailyBill (ReversesLineID, IDNum, ItemID, RefNum)
    WHERE ReversesLineID IS NOT NULL;
CREATE TABLE Billing..tbBillOPDailyOut (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount NUMERIC,
    Quantity NUMERIC,
    TransDate DATETIME,
    RevenueID TEXT COLLATE NOCASE,
    RecordStatus TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DRCR TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    CMCode TEXT COLLATE NOCASE,
    ReversesLineID INTEGER
);
CREATE INDEX ix_opdailyout_idnum ON Billing..tbBillOPDailyOut (IDNum, RevenueID);
CREATE INDEX ix_opdailyout_refnum ON Billing..tbBillOPDailyOut (RefNum, IDNum, ItemID);
CREATE INDEX ix_opdailyout_revenue_date ON Billing..tbBillOPDailyOut (RevenueID, TransDate);
CREATE INDEX ix_opdailyout_reverses ON Billing..tbBillOPDailyOut (ReversesLineID, IDNum, ItemID, RefNum)
    WHERE ReversesLineID IS NOT NULL;

-- Item list of every department: description, whether the price is fixed (FixRate 'N' = typed),
-- and the price per room class A-J.
CREATE TABLE Billing..tbBillExamListing (
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    FixRate TEXT COLLATE NOCASE DEFAULT 'Y',
    Status TEXT COLLATE NOCASE DEFAULT 'A',
    Common TEXT COLLATE NOCASE DEFAULT 'N',
    RateA NUMERIC, RateB NUMERIC, RateC NUMERIC, RateD NUMERIC, RateE NUMERIC,
    RateF NUMERIC, RateG NUMERIC, RateH NUMERIC, RateI NUMERIC, RateJ NUMERIC,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE INDEX ix_examlisting_description ON Billing..tbBillExamListing (RevenueID, Description);

-- Counters: each holds the next number to draw.
CREATE TABLE Billing..tbAssessmentNum (
    AssessmentNum INTEGER NOT NULL DEFAULT 1,
    CMAdvisenum INTEGER NOT NULL DEFAULT 1
);

-- Cash assessments: "GC" numbers waiting at the cashier; ORNumber once paid, GCResultID once resulted.
-- RecordStatus '1' valid, '0' revoked.
CREATE TABLE Billing..tbCashAssessment (
    TransNum INTEGER PRIMARY KEY AUTOINCREMENT,
    RefNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    DepartmentID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    requestdocid TEXT COLLATE NOCASE,
    DoctorName TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    PackageID TEXT COLLATE NOCASE,
    ORNumber TEXT COLLATE NOCASE,
    RecordStatus TEXT COLLATE NOCASE DEFAULT '1',
    GCResultID INTEGER,
    RevokedBy TEXT COLLATE NOCASE,
    RevokeDate DATETIME
);
CREATE INDEX ix_cashassessment_refnum ON Billing..tbCashAssessment (RefNum, IdNum, RevenueID, ItemID);
CREATE INDEX ix_cashassessment_user ON Billing..tbCashAssessment (UserID, RecordStatus);
CREATE INDEX ix_cashassessment_ornumber ON Billing..tbCashAssessment (ORNumber);
CREATE INDEX ix_cashassessment_revenue_date ON Billing..tbCashAssessment (RevenueID, TransDate);
-- The result list's searches by hospital number and by visit number.
CREATE INDEX ix_cashassessment_hospnum ON Billing..tbCashAssessment (HospNum);
CREATE INDEX ix_cashassessment_idnum ON Billing..tbCashAssessment (IdNum);
-- The same for the module's paid cash assessments awaiting a result (the result list states these
-- conditions word for word, so that its name search is served by this index).
CREATE INDEX ix_cashassessment_awaiting ON Billing..tbCashAssessment (HospNum)
    WHERE RefNum LIKE 'GC%' AND ORNumber IS NOT NULL AND ORNumber <> '' AND RecordStatus = '1'
      AND GCResultID IS NULL;

-- Credit-memo advices for the cashier: Status '2' pending, '1' processed by the cashier.
CREATE TABLE Billing..tbCMAdvise (
    CMAdviseID INTEGER PRIMARY KEY AUTOINCREMENT,
    CMNum TEXT COLLATE NOCASE NOT NULL,
    ORNumber TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    UnitPrice NUMERIC,
    Quantity NUMERIC,
    Amount NUMERIC,
    UserID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    Status TEXT COLLATE NOCASE DEFAULT '2',
    -- The cash-assessment line the advice credits (its TransNum); empty on advices written without it.
    AssessmentTransNum INTEGER
);
CREATE INDEX ix_cmadvise_ornumber ON Billing..tbCMAdvise (ORNumber, RevenueID, ItemID);
CREATE INDEX ix_cmadvise_line ON Billing..tbCMAdvise (AssessmentTransNum);
