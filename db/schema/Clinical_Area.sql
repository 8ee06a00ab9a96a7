-- Clinical_Area: the module's own tables (settings, rights, counters, charges, results).

-- Module settings: one row. Start-up flags, premium switches, rates (whole percentages) and the weekend window.
CREATE TABLE Clinical_Area..tbGenericModuleSettings (
    AllowSingleRevenue INTEGER DEFAULT 0,
    IsAllowShowLabSpecimen INTEGER DEFAULT 0,
    IsAllowShowDiscount INTEGER DEFAULT 0,
    isAllowNewStatRate INTEGER DEFAULT 0,
    IsAllowHMORate INTEGER DEFAULT 0,
    IsAllowAssessmentRateG INTEGER DEFAULT 0,
    AllowHmoSocializedPricing INTEGER DEFAULT 0,
    isAllowHolidayRate INTEGER DEFAULT 0,
    isAllowAfterFivePMRate INTEGER DEFAULT 0,
    isAllowWeekendRate INTEGER DEFAULT 0,
    STATRATE NUMERIC DEFAULT 0,
    HolidayRate NUMERIC DEFAULT 0,
    AfterFivePmRate NUMERIC DEFAULT 0,
    WeekendRate NUMERIC DEFAULT 0,
    MaxMarkupRate NUMERIC DEFAULT 0,
    StatAndAfterFivePmRate NUMERIC DEFAULT 0,
    StatAndWeekendRate NUMERIC DEFAULT 0,
    HolidayAndWeekend NUMERIC DEFAULT 0,
    HolidayAndAfterFivePmRate NUMERIC DEFAULT 0,
    WeekendAfterFive NUMERIC DEFAULT 0,
    dtWeekendStartMarkup DATETIME,
    dtWeekendEndMarkup DATETIME,
    NurseRequestCtr INTEGER DEFAULT 1
);

-- Hospital switches: one row (not the hospital record of Patient_Data).
CREATE TABLE Clinical_Area..tbHospitalInfo (
    AllowZeroOnHand INTEGER DEFAULT 0,
    IsAllowHMORate INTEGER DEFAULT 0,
    IsAllowHMOPriceToAllPatients INTEGER DEFAULT 0,
    ActivatePNF INTEGER DEFAULT 0,
    isForBIR INTEGER DEFAULT 0
);

-- Generic switches: '2' cash credit memo allowed, '3' personal-account charging.
CREATE TABLE Clinical_Area..tblGenericSettings (
    ID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0
);

-- Rights offered in the rights editor: kind A/B, group 1/2.
CREATE TABLE Clinical_Area..tbGenericUserMenu (
    MenuID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    Kind TEXT COLLATE NOCASE NOT NULL,
    MenuGroup TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (MenuID, Kind, MenuGroup)
);

-- Menu rights: one row per user and code.
CREATE TABLE Clinical_Area..tbGenericUserSetting (
    employeeid TEXT COLLATE NOCASE NOT NULL,
    menuid TEXT COLLATE NOCASE NOT NULL,
    Status INTEGER DEFAULT 0,
    PRIMARY KEY (employeeid, menuid)
);

-- Revenue access: RevTransSetting D Default, Y Can Access, I Immediate, N No Access.
CREATE TABLE Clinical_Area..tbGenericAccess (
    UserID TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    RevenueName TEXT COLLATE NOCASE,
    RevTransSetting TEXT COLLATE NOCASE DEFAULT 'D',
    Status INTEGER DEFAULT 1,
    PRIMARY KEY (UserID, RevenueID)
);
CREATE INDEX ix_genericaccess_revenue ON Clinical_Area..tbGenericAccess (RevenueID);

-- Counters, one row each.
CREATE TABLE Clinical_Area..tbGenericChargeslip (ChargeSlip INTEGER NOT NULL DEFAULT 1);
CREATE TABLE Clinical_Area..tbChargeSlipSetUp (
    DepartmentCode TEXT COLLATE NOCASE PRIMARY KEY,
    IPDSlip INTEGER NOT NULL DEFAULT 1,
    OPDSlip INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE Clinical_Area..tbEndoSlip (requestnum INTEGER NOT NULL DEFAULT 1);
CREATE TABLE Clinical_Area..tbPulmoSlip (RequestNum INTEGER NOT NULL DEFAULT 1);
CREATE TABLE Clinical_Area..TbearCareChargeSlip (ChargeSlip INTEGER NOT NULL DEFAULT 1);
CREATE TABLE Clinical_Area..tbEMGChargeSlip (ChargeSlip INTEGER NOT NULL DEFAULT 1);
CREATE TABLE Clinical_Area..tbEyeCareChargeSlip (ChargeSlip INTEGER NOT NULL DEFAULT 1);

-- The module's master of charges: X = charged awaiting a result, W = result written.
CREATE TABLE Clinical_Area..tbGenericMaster (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    TransDate DATETIME,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    RefNum TEXT COLLATE NOCASE,
    Amount NUMERIC,
    UserID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    ResultID INTEGER,
    RecordStatus TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ux_genericmaster_resultid ON Clinical_Area..tbGenericMaster (ResultID);
CREATE INDEX ix_genericmaster_idnum ON Clinical_Area..tbGenericMaster (IdNum, RevenueID);
CREATE INDEX ix_genericmaster_status ON Clinical_Area..tbGenericMaster (RecordStatus, RevenueID);
CREATE INDEX ix_genericmaster_refnum ON Clinical_Area..tbGenericMaster (RefNum, IdNum, RevenueID, ItemID);
-- The result list's patient searches reach a patient's rows by hospital number.
CREATE INDEX ix_genericmaster_hospnum ON Clinical_Area..tbGenericMaster (HospNum, RecordStatus);
-- A name search looks every patient of the name up among the charges awaiting a result: those alone,
-- a fifth of the rows, make an index that stays in memory.
CREATE INDEX ix_genericmaster_awaiting ON Clinical_Area..tbGenericMaster (HospNum, RecordStatus)
    WHERE RecordStatus = 'X';

-- The patients with rows awaiting a result, by revenue: how many charges (status X) and how many of
-- the module's paid, valid cash assessments without a result, with the patient's last name, so that
-- a name search reads only the patients who have something to list. Only the triggers below (and
-- those on the patient master) write it.
CREATE TABLE Clinical_Area..tbGenericAwaitingResult (
    HospNum TEXT COLLATE NOCASE NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    LastName TEXT COLLATE NOCASE,
    Charges INTEGER NOT NULL DEFAULT 0,
    CashRows INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (HospNum, RevenueID)
);
CREATE INDEX ix_genericawaiting_name ON Clinical_Area..tbGenericAwaitingResult
    (LastName, RevenueID, Charges, CashRows, HospNum);
CREATE TRIGGER tr_genericmaster_awaiting_insert AFTER INSERT ON Clinical_Area..tbGenericMaster
WHEN NEW.RecordStatus = 'X' AND NEW.HospNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
BEGIN
    INSERT INTO Clinical_Area..tbGenericAwaitingResult (HospNum, RevenueID, LastName, Charges)
    SELECT NEW.HospNum, NEW.RevenueID, (SELECT m.LastName FROM Patient_Data..tbMaster m WHERE m.HospNum = NEW.HospNum), 1
     WHERE true
        ON CONFLICT (HospNum, RevenueID) DO UPDATE SET Charges = Charges + 1;
END;
CREATE TRIGGER tr_genericmaster_awaiting_update
AFTER UPDATE OF HospNum, RevenueID, RecordStatus ON Clinical_Area..tbGenericMaster
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET Charges = Charges - 1
     WHERE OLD.RecordStatus = 'X' AND HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericAwaitingResult
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID AND Charges = 0 AND CashRows = 0;
    INSERT INTO Clinical_Area..tbGenericAwaitingResult (HospNum, RevenueID, LastName, Charges)
    SELECT NEW.HospNum, NEW.RevenueID, (SELECT m.LastName FROM Patient_Data..tbMaster m WHERE m.HospNum = NEW.HospNum), 1
     WHERE NEW.RecordStatus = 'X' AND NEW.HospNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
        ON CONFLICT (HospNum, RevenueID) DO UPDATE SET Charges = Charges + 1;
END;
CREATE TRIGGER tr_genericmaster_awaiting_delete AFTER DELETE ON Clinical_Area..tbGenericMaster
WHEN OLD.RecordStatus = 'X'
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET Charges = Charges - 1
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericAwaitingResult
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID AND Charges = 0 AND CashRows = 0;
END;
CREATE TRIGGER tr_cashassessment_awaiting_insert AFTER INSERT ON Billing..tbCashAssessment
WHEN NEW.RefNum LIKE 'GC%' AND NEW.ORNumber IS NOT NULL AND NEW.ORNumber <> '' AND NEW.RecordStatus = '1'
     AND NEW.GCResultID IS NULL AND NEW.HospNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
BEGIN
    INSERT INTO Clinical_Area..tbGenericAwaitingResult (HospNum, RevenueID, LastName, CashRows)
    SELECT NEW.HospNum, NEW.RevenueID, (SELECT m.LastName FROM Patient_Data..tbMaster m WHERE m.HospNum = NEW.HospNum), 1
     WHERE true
        ON CONFLICT (HospNum, RevenueID) DO UPDATE SET CashRows = CashRows + 1;
END;
CREATE TRIGGER tr_cashassessment_awaiting_update
AFTER UPDATE OF RefNum, HospNum, RevenueID, ORNumber, RecordStatus, GCResultID ON Billing..tbCashAssessment
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET CashRows = CashRows - 1
     WHERE OLD.RefNum LIKE 'GC%' AND OLD.ORNumber IS NOT NULL AND OLD.ORNumber <> '' AND OLD.RecordStatus = '1'
       AND OLD.GCResultID IS NULL AND HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericAwaitingResult
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID AND Charges = 0 AND CashRows = 0;
    INSERT INTO Clinical_Area..tbGenericAwaitingResult (HospNum, RevenueID, LastName, CashRows)
    SELECT NEW.HospNum, NEW.RevenueID, (SELECT m.LastName FROM Patient_Data..tbMaster m WHERE m.HospNum = NEW.HospNum), 1
     WHERE NEW.RefNum LIKE 'GC%' AND NEW.ORNumber IS NOT NULL AND NEW.ORNumber <> '' AND NEW.RecordStatus = '1'
       AND NEW.GCResultID IS NULL AND NEW.HospNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
        ON CONFLICT (HospNum, RevenueID) DO UPDATE SET CashRows = CashRows + 1;
END;
CREATE TRIGGER tr_cashassessment_awaiting_delete AFTER DELETE ON Billing..tbCashAssessment
WHEN OLD.RefNum LIKE 'GC%' AND OLD.ORNumber IS NOT NULL AND OLD.ORNumber <> '' AND OLD.RecordStatus = '1'
     AND OLD.GCResultID IS NULL
BEGIN
    UPDATE Clinical_Area..tbGenericAwaitingResult SET CashRows = CashRows - 1
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericAwaitingResult
     WHERE HospNum = OLD.HospNum AND RevenueID = OLD.RevenueID AND Charges = 0 AND CashRows = 0;
END;

-- What is charged of an item on a slip, kept so that a cancel reads it in one look-up however many lines the
-- item has: the sum of the lines' amounts, on the stock card of what they gave at each location (a reversal's
-- quantity taken back, whatever its sign), each summed in the order the lines were written, as a sum of the
-- lines gives it, and how many of them are reversals that name no line (Unnamed: another program's, or one
-- written before reversals named their lines). LineTable names the lines' table: 'D' Billing..tbBillDailyBill,
-- 'O' Billing..tbBillOPDailyOut, 'S' Inventory..tbInvStockCard (LocationID '' for a bill line or a stock line
-- without one). Only the triggers on those tables write it: an item's first line written makes its totals
-- from its lines (of an item written before the totals, all of them; MadeBy, the line whose writing made them,
-- which is in them already, whichever trigger comes first), each line after adds to them; a reversal that
-- comes to name its line leaves the count; a line otherwise changed or deleted takes its item's totals away,
-- and its item's next line makes them again. An item without totals is read from its lines
-- (Clinical_Area..spGeneric_CancelCharges). Each trigger decides by its WHEN whether it writes, so that a line
-- written costs a look-up or two, not a statement that reads the totals it writes.
CREATE TABLE Clinical_Area..tbGenericSlipItemTotal (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    RefNum TEXT COLLATE NOCASE NOT NULL,
    LineTable TEXT NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    LocationID TEXT COLLATE NOCASE NOT NULL,
    Amount,
    Given,
    Unnamed INTEGER NOT NULL DEFAULT 0,
    MadeBy INTEGER,
    PRIMARY KEY (IDNum, ItemID, RefNum, LineTable, RevenueID, LocationID)
);
CREATE TRIGGER tr_dailybill_total_add AFTER INSERT ON Billing..tbBillDailyBill
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Amount = CASE WHEN NEW.Amount IS NULL THEN Amount WHEN Amount IS NULL THEN NEW.Amount
                         ELSE Amount + NEW.Amount END,
           Unnamed = Unnamed
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0 OR upper(TRIM(NEW.DRCR)) = 'C')
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'D'
       AND RevenueID = NEW.RevenueID AND LocationID = '' AND MadeBy IS NOT NEW.LineID;
END;
CREATE TRIGGER tr_dailybill_total_make AFTER INSERT ON Billing..tbBillDailyBill
WHEN NEW.IDNum IS NOT NULL AND NEW.ItemID IS NOT NULL AND NEW.RefNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t
                      WHERE t.IDNum = NEW.IDNum AND t.ItemID = NEW.ItemID AND t.RefNum = NEW.RefNum
                        AND t.LineTable = 'D' AND t.RevenueID = NEW.RevenueID)
BEGIN
    INSERT INTO Clinical_Area..tbGenericSlipItemTotal
        (IDNum, ItemID, RefNum, LineTable, RevenueID, LocationID, Amount, Unnamed, MadeBy)
    SELECT NEW.IDNum, NEW.ItemID, NEW.RefNum, 'D', NEW.RevenueID, '', SUM(b.Amount),
           SUM(CASE WHEN (b.Amount < 0 OR b.Quantity < 0 OR upper(TRIM(b.DRCR)) = 'C')
                            AND coalesce(b.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END),
           NEW.LineID
      FROM Billing..tbBillDailyBill b
     WHERE b.RefNum = NEW.RefNum AND b.IDNum = NEW.IDNum AND b.ItemID = NEW.ItemID AND b.RevenueID = NEW.RevenueID;
END;
CREATE TRIGGER tr_dailybill_total_name AFTER UPDATE OF ReversesLineID ON Billing..tbBillDailyBill
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Unnamed = Unnamed
                     - CASE WHEN (OLD.Amount < 0 OR OLD.Quantity < 0 OR upper(TRIM(OLD.DRCR)) = 'C')
                            AND coalesce(OLD.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0 OR upper(TRIM(NEW.DRCR)) = 'C')
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'D'
       AND RevenueID = NEW.RevenueID AND LocationID = '';
END;
CREATE TRIGGER tr_dailybill_total_update
AFTER UPDATE OF IDNum, ItemID, RefNum, RevenueID, Amount, Quantity, DRCR ON Billing..tbBillDailyBill
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'D'
       AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'D'
       AND RevenueID = NEW.RevenueID;
END;
CREATE TRIGGER tr_dailybill_total_delete AFTER DELETE ON Billing..tbBillDailyBill
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'D'
       AND RevenueID = OLD.RevenueID;
END;
CREATE TRIGGER tr_opdailyout_total_add AFTER INSERT ON Billing..tbBillOPDailyOut
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Amount = CASE WHEN NEW.Amount IS NULL THEN Amount WHEN Amount IS NULL THEN NEW.Amount
                         ELSE Amount + NEW.Amount END,
           Unnamed = Unnamed
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0 OR upper(TRIM(NEW.DRCR)) = 'C')
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'O'
       AND RevenueID = NEW.RevenueID AND LocationID = '' AND MadeBy IS NOT NEW.LineID;
END;
CREATE TRIGGER tr_opdailyout_total_make AFTER INSERT ON Billing..tbBillOPDailyOut
WHEN NEW.IDNum IS NOT NULL AND NEW.ItemID IS NOT NULL AND NEW.RefNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t
                      WHERE t.IDNum = NEW.IDNum AND t.ItemID = NEW.ItemID AND t.RefNum = NEW.RefNum
                        AND t.LineTable = 'O' AND t.RevenueID = NEW.RevenueID)
BEGIN
    INSERT INTO Clinical_Area..tbGenericSlipItemTotal
        (IDNum, ItemID, RefNum, LineTable, RevenueID, LocationID, Amount, Unnamed, MadeBy)
    SELECT NEW.IDNum, NEW.ItemID, NEW.RefNum, 'O', NEW.RevenueID, '', SUM(b.Amount),
           SUM(CASE WHEN (b.Amount < 0 OR b.Quantity < 0 OR upper(TRIM(b.DRCR)) = 'C')
                            AND coalesce(b.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END),
           NEW.LineID
      FROM Billing..tbBillOPDailyOut b
     WHERE b.RefNum = NEW.RefNum AND b.IDNum = NEW.IDNum AND b.ItemID = NEW.ItemID AND b.RevenueID = NEW.RevenueID;
END;
CREATE TRIGGER tr_opdailyout_total_name AFTER UPDATE OF ReversesLineID ON Billing..tbBillOPDailyOut
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Unnamed = Unnamed
                     - CASE WHEN (OLD.Amount < 0 OR OLD.Quantity < 0 OR upper(TRIM(OLD.DRCR)) = 'C')
                            AND coalesce(OLD.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0 OR upper(TRIM(NEW.DRCR)) = 'C')
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'O'
       AND RevenueID = NEW.RevenueID AND LocationID = '';
END;
CREATE TRIGGER tr_opdailyout_total_update
AFTER UPDATE OF IDNum, ItemID, RefNum, RevenueID, Amount, Quantity, DRCR ON Billing..tbBillOPDailyOut
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'O'
       AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'O'
       AND RevenueID = NEW.RevenueID;
END;
CREATE TRIGGER tr_opdailyout_total_delete AFTER DELETE ON Billing..tbBillOPDailyOut
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'O'
       AND RevenueID = OLD.RevenueID;
END;

-- Remarks typed on a charge slip.
CREATE TABLE Clinical_Area..tbGenericChargeRemarks (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    ChargeSlip TEXT COLLATE NOCASE NOT NULL,
    Remarks TEXT,
    TransDate DATETIME,
    PRIMARY KEY (IDNum, ChargeSlip)
);

-- Print lines of the generic charge slip; UserID and ChargeSlip scope a workstation's lines.
CREATE TABLE Clinical_Area..tbGenericChargePrint (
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
CREATE INDEX ix_genericchargeprint_user ON Clinical_Area..tbGenericChargePrint (UserID, ChargeSlip);

-- Audit trail of the module (and of the other departments that log through it).
CREATE TABLE Clinical_Area..tbGenericAuditTrail (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    DepartmentID TEXT COLLATE NOCASE NOT NULL,
    UserID TEXT COLLATE NOCASE NOT NULL,
    remarks TEXT,
    TransDate DATETIME NOT NULL
);
CREATE INDEX ix_generictrail_user ON Clinical_Area..tbGenericAuditTrail (DepartmentID, UserID, TransDate, LogID, remarks);

-- Requests of the departments with their own request files (PA, EY, HC, EC, HS).
CREATE TABLE Clinical_Area..tbGenericDeptRequest (
    RequestID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    RequestNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    DoctorID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    TransDate DATETIME,
    RecordStatus TEXT COLLATE NOCASE
);
CREATE INDEX ix_genericdeptrequest_idnum ON Clinical_Area..tbGenericDeptRequest (IDNum, RevenueID);

-- Result staff and templates.
CREATE TABLE Clinical_Area..tbgenericaudiometrist (
    AudioMetristID TEXT COLLATE NOCASE PRIMARY KEY,
    StaffName TEXT COLLATE NOCASE
);
CREATE TABLE Clinical_Area..tbGenericMedTech (
    Userid TEXT COLLATE NOCASE PRIMARY KEY,
    isActive TEXT COLLATE NOCASE DEFAULT '1'
);
CREATE TABLE Clinical_Area..tbGenericResultFormats (
    FormatID INTEGER,
    Interpretation TEXT,
    Description TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ExamID TEXT COLLATE NOCASE,
    Status INTEGER
);
CREATE UNIQUE INDEX ux_resultformats_id ON Clinical_Area..tbGenericResultFormats (FormatID);
CREATE INDEX ix_resultformats_revenue ON Clinical_Area..tbGenericResultFormats (RevenueID);
CREATE TABLE Clinical_Area..tbGenericAssignedFormats (
    ExamID TEXT COLLATE NOCASE,
    FormatID INTEGER,
    Status INTEGER,
    RevenueID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE
);
CREATE INDEX ix_assignedformats_exam ON Clinical_Area..tbGenericAssignedFormats (ExamID);

-- Written results, one table per kind, keyed by result number.
CREATE TABLE Clinical_Area..tbGenericResults (
    HospNum TEXT COLLATE NOCASE,
    Idnum TEXT COLLATE NOCASE,
    ResultID TEXT COLLATE NOCASE,
    Refnum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ExamID TEXT COLLATE NOCASE,
    VerifiedDate DATETIME,
    Result TEXT,
    ReadersID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    FormatId INTEGER,
    Resultrtf TEXT,
    CaseNum TEXT COLLATE NOCASE
);
CREATE INDEX ix_genericresults_result ON Clinical_Area..tbGenericResults (ResultID, FormatId);
CREATE INDEX ix_genericresults_patient ON Clinical_Area..tbGenericResults (HospNum, Idnum, FormatId, ExamID, Refnum);
CREATE TABLE Clinical_Area..tbGenericOAEResults (
    ResultID INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ReadersID TEXT COLLATE NOCASE,
    AudiometristID TEXT COLLATE NOCASE,
    FirstRightEar INTEGER,
    SecondRightEar INTEGER,
    FirstLeftEar INTEGER,
    SecondLeftEar INTEGER,
    Comments TEXT,
    VerifiedDate DATETIME
);
CREATE TABLE Clinical_Area..tbGenericEMGResults (
    ResultID INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ReadersID TEXT COLLATE NOCASE,
    AudiometristID TEXT COLLATE NOCASE,
    Findings1 TEXT,
    Findings2 TEXT,
    Findings3 TEXT,
    Findings4 TEXT,
    Interpretation TEXT,
    ReportDate DATETIME
);
CREATE TABLE Clinical_Area..tbGenericEEGResults (
    ResultID INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ReadersID TEXT COLLATE NOCASE,
    AudiometristID TEXT COLLATE NOCASE,
    Findings TEXT,
    Interpretation TEXT,
    ReportDate DATETIME
);
CREATE TABLE Clinical_Area..tbGenericStandardResults (
    ResultID INTEGER PRIMARY KEY,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    ReadersID TEXT COLLATE NOCASE,
    AudiometristID TEXT COLLATE NOCASE,
    Findings TEXT,
    Interpretation TEXT,
    VerifiedDate DATETIME
);

-- The stock-card lines, each with its name (PrintDescription): what names a line of an item typed by hand
-- at the ward (an item in no master). A line names its print line (PrintID), and a reversal this program
-- wrote the line it takes back (ReversesLineID): the line is named by its own print line, else by the print
-- line of the line it takes back. A charge that names no print line (another program's) takes the first
-- description of its quantity and amount among the print lines of its slip, user and item of the
-- departments that keep its stock (the same stock-card code at the same location), as the slip does; a
-- reversal that names neither takes none. Each name is read through a key or the print lines' index of
-- the line's own slip and user, so a line costs the same however many lines stand beside it.
CREATE VIEW Clinical_Area..vwGenericStockLines AS
SELECT s.LineID AS LineID, s.HospNum AS HospNum, s.IDNum AS IDNum, s.ItemID AS ItemID, s.TransDate AS TransDate,
       s.RefNum AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount, s.UserID AS UserID, s.DosageID AS DosageID,
       s.LocationID AS LocationID, s.RevenueID AS RevenueID, s.PrintID AS PrintID,
       s.ReversesLineID AS ReversesLineID,
       coalesce((SELECT p.Description FROM Patient_Data..tberChargePrint p WHERE p.PrintID = s.PrintID),
                (SELECT p.Description
                   FROM Inventory..tbInvStockCard r
                   JOIN Patient_Data..tberChargePrint p ON p.PrintID = r.PrintID
                  WHERE r.LineID = s.ReversesLineID),
                CASE WHEN s.PrintID IS NULL AND s.ReversesLineID IS NULL
                          AND NOT ((s.Amount < 0 OR s.Quantity < 0) IS 1)
                     THEN (SELECT MIN(p.Description)
                             FROM Patient_Data..tberChargePrint p
                             JOIN Build_File..tbCoRevenueCode k ON k.RevenueID = p.RevenueID
                            WHERE p.UserID = s.UserID AND p.ChargeSlip = s.RefNum AND p.ItemID = s.ItemID
                              AND coalesce(NULLIF(TRIM(k.StockCardRevenueID), ''), k.RevenueID) = s.RevenueID
                              AND k.LocationID = s.LocationID
                              AND NOT ((p.Amount < 0 OR p.Quantity < 0) IS 1)
                              AND p.Quantity = s.Quantity AND p.Amount = s.Amount) END) AS PrintDescription
  FROM Inventory..tbInvStockCard s;
