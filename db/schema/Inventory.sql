-- Inventory: medicines and supplies, stock on hand per location (20 pharmacy, 21 CSR), stock card.

CREATE TABLE Inventory..tbInvMaster (
    ItemID TEXT COLLATE NOCASE PRIMARY KEY,
    DrugName TEXT COLLATE NOCASE,
    GenericName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    UnitOfMeasure TEXT COLLATE NOCASE,
    SellingPriceIn NUMERIC,
    SellingPriceOut NUMERIC,
    IsPNF INTEGER DEFAULT 0,
    Status TEXT COLLATE NOCASE DEFAULT 'A'
);
CREATE INDEX ix_invmaster_name ON Inventory..tbInvMaster (DrugName);
CREATE INDEX ix_invmaster_generic ON Inventory..tbInvMaster (GenericName);

-- The classification of each generic name (antibiotic, analgesic, ...), shown beside it.
CREATE TABLE Inventory..tbInvGeneric (
    GenericName TEXT COLLATE NOCASE PRIMARY KEY,
    ClassificationName TEXT COLLATE NOCASE
);

CREATE TABLE Inventory..tbinvent (
    ItemID TEXT COLLATE NOCASE NOT NULL,
    LocationID TEXT COLLATE NOCASE NOT NULL,
    OnHand NUMERIC DEFAULT 0,
    PRIMARY KEY (ItemID, LocationID)
);

-- Patient stock-card lines; a reversal has a negative Quantity and Amount. A line this program writes names
-- its print line (PrintID, of Patient_Data..tberChargePrint) and a reversal it writes the line it takes
-- back (ReversesLineID); lines other programs wrote name neither.
CREATE TABLE Inventory..tbInvStockCard (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    TransDate DATETIME,
    RefNum TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount NUMERIC,
    UserID TEXT COLLATE NOCASE,
    DosageID TEXT COLLATE NOCASE,
    LocationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    DiscountRate NUMERIC,
    PrintID INTEGER,
    ReversesLineID INTEGER
);
CREATE INDEX ix_stockcard_idnum ON Inventory..tbInvStockCard (IDNum, RevenueID);
CREATE INDEX ix_stockcard_refnum ON Inventory..tbInvStockCard (IDNum, ItemID, RefNum);

CREATE TABLE Inventory..tbInvSwitch (
    IDKey TEXT COLLATE NOCASE PRIMARY KEY,
    KeyValue INTEGER DEFAULT 0
);
