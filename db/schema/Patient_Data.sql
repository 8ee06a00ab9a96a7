-- Patient_Data: patients, admissions, out-patient visits and the hospital record.

-- The hospital record: one row; also the source of the server date.
CREATE TABLE Patient_Data..tbHospitalInfo (
    Company TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    isHmoRate INTEGER DEFAULT 0,
    ClientName TEXT COLLATE NOCASE,
    MTSServerName TEXT COLLATE NOCASE,
    ByGeneric INTEGER DEFAULT 0,
    OPDPassword TEXT,
    TIN TEXT COLLATE NOCASE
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

-- The patients in the hospital now, as the patient list shows them: one row per admission ('I') or
-- out-patient visit ('O') not yet discharged whose patient is in the master, with the patient's names.
-- Only the triggers below write it, whenever an admission, a visit or a patient's names are written,
-- discharged, reopened, moved or removed, so it always equals what the base tables say. NameKey is the
-- last name, or 0 when there is none: a number sorts before every text as a missing name does, so
-- one range of the name index serves every search and already gives the list's order.
CREATE TABLE Patient_Data..tbCurrentPatient (
    PatientKind TEXT NOT NULL,
    IdNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    NameKey COLLATE NOCASE NOT NULL,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    AdmDate DATETIME,
    BillingDate DATETIME,
    PRIMARY KEY (PatientKind, IdNum)
);
CREATE INDEX ix_currentpatient_name ON Patient_Data..tbCurrentPatient
    (PatientKind, NameKey, FirstName, MiddleName, IdNum, HospNum, LastName, AccountNum, AdmDate, BillingDate);
CREATE INDEX ix_currentpatient_hospnum ON Patient_Data..tbCurrentPatient (HospNum);

CREATE TRIGGER tr_patient_current_insert AFTER INSERT ON Patient_Data..tbPatient
BEGIN
    -- an INSERT OR REPLACE removes the row it replaces without telling
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'I' AND IdNum = NEW.IdNum;
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'I', NEW.IdNum, NEW.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
           NEW.AccountNum, NEW.AdmDate, NEW.BillingDate
      FROM Patient_Data..tbMaster m
     WHERE m.HospNum = NEW.HospNum AND NEW.DcrDate IS NULL;
END;
CREATE TRIGGER tr_patient_current_update
AFTER UPDATE OF IdNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate ON Patient_Data..tbPatient
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'I' AND IdNum IN (OLD.IdNum, NEW.IdNum);
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'I', NEW.IdNum, NEW.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
           NEW.AccountNum, NEW.AdmDate, NEW.BillingDate
      FROM Patient_Data..tbMaster m
     WHERE m.HospNum = NEW.HospNum AND NEW.DcrDate IS NULL;
END;
CREATE TRIGGER tr_patient_current_delete AFTER DELETE ON Patient_Data..tbPatient
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'I' AND IdNum = OLD.IdNum;
END;

CREATE TRIGGER tr_outpatient_current_insert AFTER INSERT ON Patient_Data..tbOutPatient
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'O' AND IdNum = NEW.IdNum;
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'O', NEW.IdNum, NEW.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
           NEW.AccountNum, NEW.AdmDate, NEW.BillingDate
      FROM Patient_Data..tbMaster m
     WHERE m.HospNum = NEW.HospNum AND NEW.DcrDate IS NULL;
END;
CREATE TRIGGER tr_outpatient_current_update
AFTER UPDATE OF IdNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate ON Patient_Data..tbOutPatient
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'O' AND IdNum IN (OLD.IdNum, NEW.IdNum);
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'O', NEW.IdNum, NEW.HospNum, coalesce(m.LastName, 0), m.LastName, m.FirstName, m.MiddleName,
           NEW.AccountNum, NEW.AdmDate, NEW.BillingDate
      FROM Patient_Data..tbMaster m
     WHERE m.HospNum = NEW.HospNum AND NEW.DcrDate IS NULL;
END;
CREATE TRIGGER tr_outpatient_current_delete AFTER DELETE ON Patient_Data..tbOutPatient
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE PatientKind = 'O' AND IdNum = OLD.IdNum;
END;

CREATE TRIGGER tr_master_current_insert AFTER INSERT ON Patient_Data..tbMaster
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE HospNum = NEW.HospNum;
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'I', p.IdNum, p.HospNum, coalesce(NEW.LastName, 0), NEW.LastName, NEW.FirstName, NEW.MiddleName,
           p.AccountNum, p.AdmDate, p.BillingDate
      FROM Patient_Data..tbPatient p
     WHERE p.HospNum = NEW.HospNum AND p.DcrDate IS NULL;
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'O', o.IdNum, o.HospNum, coalesce(NEW.LastName, 0), NEW.LastName, NEW.FirstName, NEW.MiddleName,
           o.AccountNum, o.AdmDate, o.BillingDate
      FROM Patient_Data..tbOutPatient o
     WHERE o.HospNum = NEW.HospNum AND o.DcrDate IS NULL;
END;
CREATE TRIGGER tr_master_current_update
AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName ON Patient_Data..tbMaster
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE HospNum IN (OLD.HospNum, NEW.HospNum);
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'I', p.IdNum, p.HospNum, coalesce(NEW.LastName, 0), NEW.LastName, NEW.FirstName, NEW.MiddleName,
           p.AccountNum, p.AdmDate, p.BillingDate
      FROM Patient_Data..tbPatient p
     WHERE p.HospNum = NEW.HospNum AND p.DcrDate IS NULL;
    INSERT INTO Patient_Data..tbCurrentPatient
    SELECT 'O', o.IdNum, o.HospNum, coalesce(NEW.LastName, 0), NEW.LastName, NEW.FirstName, NEW.MiddleName,
           o.AccountNum, o.AdmDate, o.BillingDate
      FROM Patient_Data..tbOutPatient o
     WHERE o.HospNum = NEW.HospNum AND o.DcrDate IS NULL;
END;
CREATE TRIGGER tr_master_current_delete AFTER DELETE ON Patient_Data..tbMaster
BEGIN
    DELETE FROM Patient_Data..tbCurrentPatient WHERE HospNum = OLD.HospNum;
END;
-- The last name of the rows awaiting a result follows the patient master.
CREATE TRIGGER tr_master_awaiting_insert AFTER INSERT ON Patient_Data..tbMaster
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET LastName = NEW.LastName WHERE HospNum = NEW.HospNum;
END;
CREATE TRIGGER tr_master_awaiting_update AFTER UPDATE OF HospNum, LastName ON Patient_Data..tbMaster
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET LastName = NULL WHERE HospNum = OLD.HospNum;
    UPDATE Clinical_Area..tbGenericAwaitingResult SET LastName = NEW.LastName WHERE HospNum = NEW.HospNum;
END;
CREATE TRIGGER tr_master_awaiting_delete AFTER DELETE ON Patient_Data..tbMaster
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET LastName = NULL WHERE HospNum = OLD.HospNum;
END;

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

-- ER charge-print lines; UserID and ChargeSlip scope a workstation's lines. The print line of a
-- reversal this program writes names the stock-card line taken back (ReversesLineID).
CREATE TABLE Patient_Data..tberChargePrint (
    PrintID INTEGER PRIMARY KEY AUTOINCREMENT,
    ItemID TEXT COLLATE NOCASE,
    Amount NUMERIC,
    Quantity NUMERIC,
    RevenueID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    PrintDate DATETIME,
    ReversesLineID INTEGER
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

-- Departments whose charges an admission's account no longer takes (cash basis), one row each.
CREATE TABLE Patient_Data..tbPatientCashBasis (
    IdNum TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (IdNum, RevenueID)
);
