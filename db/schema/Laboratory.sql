-- Laboratory: sections with their barcode prefix, request master and specimen barcodes.

CREATE TABLE Laboratory..tbLabSection (
    LabSectionID TEXT COLLATE NOCASE PRIMARY KEY,
    LabSection TEXT COLLATE NOCASE,
    BarcodeID TEXT COLLATE NOCASE
);

CREATE TABLE Laboratory..tbLabMaster (
    LabMasterID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount NUMERIC,
    UserID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    TransDate DATETIME
);
CREATE INDEX ix_labmaster_slip ON Laboratory..tbLabMaster (ChargeSlip);
CREATE INDEX ix_labmaster_idnum ON Laboratory..tbLabMaster (IDNum);

CREATE TABLE Laboratory..tbLabBarcode (
    Barcode TEXT COLLATE NOCASE PRIMARY KEY,
    ChargeSlip TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    LabSectionID TEXT COLLATE NOCASE
);

CREATE TABLE Laboratory..tbLabBarcodeMaster (
    ChargeSlip TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    Barcode TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    SpecimenID TEXT COLLATE NOCASE,
    LabSectionID TEXT COLLATE NOCASE,
    PRIMARY KEY (Barcode, ItemID)
);
CREATE INDEX ix_labbarcodemaster_slip ON Laboratory..tbLabBarcodeMaster (ChargeSlip);
