-- STATION: the nursing stations' requests, log-book, discharge notices and exam lists.

CREATE TABLE STATION..TbRRChargeslip (ChargeSlip INTEGER NOT NULL DEFAULT 1);

-- Ward request numbers, drawn when a request is logged.
CREATE TABLE STATION..tbNurseRequestCtr (RequestNum INTEGER NOT NULL DEFAULT 1);

-- Open ward requests: RecordStatus empty = open, X = closed by a charge, R = revoked.
CREATE TABLE STATION..tbNurseCommunicationFile (
    RequestNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    RequestDate DATETIME,
    RecordStatus TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    ReferenceNum TEXT COLLATE NOCASE,
    RequestingDept TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    ProcessDate DATETIME,
    RevokedBy TEXT COLLATE NOCASE,
    RevokeDate DATETIME
);
CREATE INDEX ix_nursecomm_requestnum ON STATION..tbNurseCommunicationFile (RequestNum);
CREATE INDEX ix_nursecomm_status ON STATION..tbNurseCommunicationFile (RecordStatus, RevenueID);
CREATE INDEX ix_nursecomm_user ON STATION..tbNurseCommunicationFile (UserID);
CREATE INDEX ix_nursecomm_item ON STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID);
-- The open requests of a department, for the lists of pending requests.
CREATE INDEX ix_nursecomm_open ON STATION..tbNurseCommunicationFile (RevenueID, RecordStatus)
    WHERE coalesce(RecordStatus, '') = '';
-- The open requests newest first, for the pending list's first screen without reading and sorting them all.
CREATE INDEX ix_nursecomm_open_date ON STATION..tbNurseCommunicationFile (RequestDate DESC, RequestNum DESC, RevenueID)
    WHERE coalesce(RecordStatus, '') = '';

-- How many requests of each department are open (RecordStatus empty), for the pending-request check
-- that every workstation runs every minute. Only the triggers below write it, as requests are filed,
-- closed, revoked, reopened, moved to another department or removed.
CREATE TABLE STATION..tbNursePendingCount (
    RevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    Pending INTEGER NOT NULL
);
CREATE TRIGGER tr_nursecomm_pending_insert AFTER INSERT ON STATION..tbNurseCommunicationFile
WHEN coalesce(NEW.RecordStatus, '') = '' AND NEW.RevenueID IS NOT NULL
BEGIN
    INSERT INTO STATION..tbNursePendingCount (RevenueID, Pending) VALUES (NEW.RevenueID, 1)
        ON CONFLICT (RevenueID) DO UPDATE SET Pending = Pending + 1;
END;
CREATE TRIGGER tr_nursecomm_pending_update
AFTER UPDATE OF RecordStatus, RevenueID ON STATION..tbNurseCommunicationFile
BEGIN
    UPDATE STATION..tbNursePendingCount SET Pending = Pending - 1
     WHERE coalesce(OLD.RecordStatus, '') = '' AND RevenueID = OLD.RevenueID;
    INSERT INTO STATION..tbNursePendingCount (RevenueID, Pending)
    SELECT NEW.RevenueID, 1 WHERE coalesce(NEW.RecordStatus, '') = '' AND NEW.RevenueID IS NOT NULL
        ON CONFLICT (RevenueID) DO UPDATE SET Pending = Pending + 1;
END;
CREATE TRIGGER tr_nursecomm_pending_delete AFTER DELETE ON STATION..tbNurseCommunicationFile
WHEN coalesce(OLD.RecordStatus, '') = '' AND OLD.RevenueID IS NOT NULL
BEGIN
    UPDATE STATION..tbNursePendingCount SET Pending = Pending - 1 WHERE RevenueID = OLD.RevenueID;
END;

-- The nursing-station log-book: one entry per requested exam, medicine or supply.
CREATE TABLE STATION..TbNurseLogbook (
    RequestNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    idnum TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    itemid TEXT COLLATE NOCASE,
    Amount NUMERIC,
    Quantity NUMERIC,
    Dosage TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    RequestDate DATETIME,
    RevenueID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Remarks TEXT,
    Description TEXT COLLATE NOCASE,
    RequestingDept TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    Mark TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    TransplantID TEXT COLLATE NOCASE,
    DialysisID TEXT COLLATE NOCASE,
    MorningPickUp INTEGER,
    RequestDoctorName TEXT COLLATE NOCASE,
    PortableMachine INTEGER,
    Reason TEXT,
    Spare1 TEXT,
    Spare2 TEXT,
    recordstatus TEXT COLLATE NOCASE,
    ReferenceNum TEXT COLLATE NOCASE,
    ProcessDate DATETIME,
    ResultDate DATETIME,
    ProcessBy TEXT COLLATE NOCASE
);
CREATE INDEX ix_nurselog_requestnum ON STATION..TbNurseLogbook (RequestNum);
CREATE INDEX ix_nurselog_item ON STATION..TbNurseLogbook (idnum, RevenueID, itemid);

-- Discharge notices (F or P blocks new requests) and each department's clearance of the patient.
CREATE TABLE STATION..TBNURSEDISCHARGENOTICE (
    IDNUM TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    NoticeDate DATETIME,
    OrderedDate DATETIME,
    DischargeNurse TEXT COLLATE NOCASE,
    Remarks TEXT,
    UserID TEXT COLLATE NOCASE,
    RECORDSTATUS TEXT COLLATE NOCASE
);
CREATE TABLE STATION..tbNurseDepartmentClearance (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    ClearDate DATETIME,
    ClearRemarks TEXT,
    UserID TEXT COLLATE NOCASE,
    PRIMARY KEY (IDNum, RevenueID)
);

-- Per-user work tables of the request save.
CREATE TABLE STATION..tbNurse_StatRequest (
    UserID TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    Remarks TEXT,
    RequestDate DATETIME
);
CREATE INDEX ix_nursestat_user ON STATION..tbNurse_StatRequest (UserID);
CREATE TABLE STATION..tbNurse_DepartmentCharging (
    UserID TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    TransDate DATETIME
);
CREATE INDEX ix_nursedeptcharging_user ON STATION..tbNurse_DepartmentCharging (UserID);

-- Exam lists of the request form, read from the department item lists.
CREATE VIEW STATION..LaboratoryExams AS
    SELECT x.Status AS Status, x.Description AS Description, x.ItemID AS Code, x.Common AS Common,
           l.LabSectionID AS sectioncode
      FROM Billing..tbBillExamListing x LEFT JOIN Build_File..tbcoLabExam l ON l.LabExamID = x.ItemID
     WHERE x.RevenueID = 'LB';
CREATE VIEW STATION..XrayExams AS
    SELECT Status, Description, ItemID AS Code, Common FROM Billing..tbBillExamListing WHERE RevenueID = 'XR';
CREATE VIEW STATION..UltraExams AS
    SELECT Status, Description, ItemID AS Code, Common FROM Billing..tbBillExamListing WHERE RevenueID = 'US';
CREATE VIEW STATION..PTExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'PT';
CREATE VIEW STATION..CTExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'CT';
CREATE VIEW STATION..RTSExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'PA';
CREATE VIEW STATION..NuclearExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'NU';
CREATE VIEW STATION..AudioExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'AU';
CREATE VIEW STATION..HSExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'HS';
CREATE VIEW STATION..NeuroExams AS
    SELECT Status, Description, ItemID AS Code FROM Billing..tbBillExamListing WHERE RevenueID = 'NE';
CREATE VIEW STATION..OtherExams AS
    SELECT ItemName, RevenueID FROM Build_File..tbCoRevenueCode WHERE IsRequestable = 1;
