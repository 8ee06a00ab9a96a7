-- Patient_Data: patients, admissions, out-patient visits and the hospital record.

-- The hospital record: one row; also the source of the server date.
CREATE TABLE Patient_Data..tbHospitalInfo (
    Company TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    isHmoRate INTEGER DEFAULT 0,
    ClientName TEXT COLLATE NOCASE,
    MTSServerName TEXT COLLATE NOCASE,
    ByGeneric INTEGER DEFAULT 0,
    OPDPassword TEXT
);

-- Patient master, one row per hospital number.
CREATE TABLE Patient_Data..tbMaster (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    BirthDate DATETIME,
    Sex TEXT COLLATE NOCASE,
    Age TEXT,
    CivilStatus TEXT COLLATE NOCASE,
    HouseStreet TEXT COLLATE NOCASE,
    Barangay TEXT COLLATE NOCASE,
    Zipcode TEXT COLLATE NOCASE,
    SeniorCitizenID TEXT COLLATE NOCASE
);
-- Name searches read the hospital number from the index itself.
CREATE INDEX ix_master_lastname ON Patient_Data..tbMaster (LastName, FirstName, MiddleName, HospNum);

-- Admissions (numeric ID); DcrDate null = not discharged; LateCharges '0' = none.
CREATE TABLE Patient_Data..tbPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    RoomID TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    AdmDate DATETIME,
    DcrDate DATETIME,
    BillingDate DATETIME,
    AttendingDr1 TEXT COLLATE NOCASE,
    LateCharges TEXT COLLATE NOCASE DEFAULT '0'
);
-- A patient's admissions, and whether one is open, from the index alone.
CREATE INDEX ix_patient_hospnum ON Patient_Data..tbPatient (HospNum, DcrDate);
-- The patients in the hospital now: small enough to stay in memory for every name search.
CREATE INDEX ix_patient_current ON Patient_Data..tbPatient (HospNum, DcrDate) WHERE DcrDate IS NULL;
CREATE INDEX ix_patient_room ON Patient_Data..tbPatient (RoomID);
CREATE INDEX ix_patient_latecharges ON Patient_Data..tbPatient (LateCharges);

-- Out-patient visits (ID ends in "B"); numeric ERNum = emergency-room patient.
CREATE TABLE Patient_Data..tbOutPatient (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    ERNum TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    AdmDate DATETIME,
    DcrDate DATETIME,
    BillingDate DATETIME,
    DoctorID1 TEXT COLLATE NOCASE,
    LateCharges TEXT COLLATE NOCASE DEFAULT '0',
    PackageID TEXT COLLATE NOCASE
);
CREATE INDEX ix_outpatient_hospnum ON Patient_Data..tbOutPatient (HospNum, DcrDate, AccountNum);
CREATE INDEX ix_outpatient_current ON Patient_Data..tbOutPatient (HospNum, DcrDate, AccountNum) WHERE DcrDate IS NULL;
CREATE INDEX ix_outpatient_latecharges ON Patient_Data..tbOutPatient (LateCharges);

-- Further details of an admission or visit.
CREATE TABLE Patient_Data..tbPatient2 (
    IdNum TEXT COLLATE NOCASE PRIMARY KEY,
    PatientsMed INTEGER DEFAULT 0,
    transplantID TEXT COLLATE NOCASE,
    dialysisID TEXT COLLATE NOCASE,
    PackageId TEXT COLLATE NOCASE,
    VIP INTEGER DEFAULT 0,
    isSpecial TEXT COLLATE NOCASE,
    PHICMember INTEGER DEFAULT 0
);

-- ER charge-print lines; UserID and ChargeSlip scope a workstation's lines.
CREATE TABLE Patient_Data..tberChargePrint (
    PrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemID TEXT COLLATE NOCASE,
    Amount NUMERIC,
    Quantity NUMERIC,
    RevenueID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    PrintDate DATETIME
);
CREATE INDEX ix_erchargeprint_user ON Patient_Data..tberChargePrint (UserID, ChargeSlip);

-- Senior-citizen discount details of a slip.
CREATE TABLE Patient_Data..tbSeniorDiscount (
    IDNum TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    Price NUMERIC,
    Discount NUMERIC,
    LocationID TEXT COLLATE NOCASE,
    TransDate DATETIME
);
CREATE INDEX ix_seniordiscount_slip ON Patient_Data..tbSeniorDiscount (IDNum, ChargeSlip);
