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
-- The reversals this program wrote, by the line each takes back, so that a cancel finds whether one names its
-- line without reading the item's other lines (the lines other programs wrote name none, and stay out).
CREATE INDEX ix_stockcard_reverses ON Inventory..tbInvStockCard (ReversesLineID, IDNum, ItemID, RefNum)
    WHERE ReversesLineID IS NOT NULL;
-- The totals of an item on its slip (Clinical_Area..tbGenericSlipItemTotal), at each location: the item's total
-- at the line's location grows by the line.
CREATE TRIGGER tr_stockcard_total_add AFTER INSERT ON Inventory..tbInvStockCard
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Amount = CASE WHEN NEW.Amount IS NULL THEN Amount WHEN Amount IS NULL THEN NEW.Amount
                         ELSE Amount + NEW.Amount END,
           Given = Given + coalesce(CASE WHEN NEW.Amount < 0 OR NEW.Quantity < 0 THEN -abs(NEW.Quantity)
                               ELSE NEW.Quantity END, 0),
           Unnamed = Unnamed
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0)
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'S'
       AND RevenueID = NEW.RevenueID AND LocationID = coalesce(NEW.LocationID, '') AND MadeBy IS NOT NEW.LineID;
END;
-- A line at a location where its item has no total: an item not kept yet is kept from its lines at every
-- location (`due` comes first, so that the lines are read only then), and a kept item's total starts there
-- with the line.
CREATE TRIGGER tr_stockcard_total_make AFTER INSERT ON Inventory..tbInvStockCard
WHEN NEW.IDNum IS NOT NULL AND NEW.ItemID IS NOT NULL AND NEW.RefNum IS NOT NULL AND NEW.RevenueID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t
                      WHERE t.IDNum = NEW.IDNum AND t.ItemID = NEW.ItemID AND t.RefNum = NEW.RefNum
                        AND t.LineTable = 'S' AND t.RevenueID = NEW.RevenueID
                        AND t.LocationID = coalesce(NEW.LocationID, ''))
BEGIN
    INSERT INTO Clinical_Area..tbGenericSlipItemTotal
        (IDNum, ItemID, RefNum, LineTable, RevenueID, LocationID, Amount, Given, Unnamed, MadeBy)
    SELECT NEW.IDNum, NEW.ItemID, NEW.RefNum, 'S', NEW.RevenueID, coalesce(s.LocationID, ''), SUM(s.Amount),
           TOTAL(CASE WHEN s.Amount < 0 OR s.Quantity < 0 THEN -abs(s.Quantity) ELSE s.Quantity END),
           SUM(CASE WHEN (s.Amount < 0 OR s.Quantity < 0)
                            AND coalesce(s.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END), NEW.LineID
      FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t
                      WHERE t.IDNum = NEW.IDNum AND t.ItemID = NEW.ItemID AND t.RefNum = NEW.RefNum
                        AND t.LineTable = 'S' AND t.RevenueID = NEW.RevenueID) LIMIT 1) AS due
     CROSS JOIN Inventory..tbInvStockCard s
     WHERE s.IDNum = NEW.IDNum AND s.ItemID = NEW.ItemID AND s.RefNum = NEW.RefNum AND s.RevenueID = NEW.RevenueID
     GROUP BY coalesce(s.LocationID, '');
    INSERT INTO Clinical_Area..tbGenericSlipItemTotal
        (IDNum, ItemID, RefNum, LineTable, RevenueID, LocationID, Amount, Given, Unnamed, MadeBy)
    SELECT NEW.IDNum, NEW.ItemID, NEW.RefNum, 'S', NEW.RevenueID, coalesce(NEW.LocationID, ''), NEW.Amount,
           0.0 + coalesce(CASE WHEN NEW.Amount < 0 OR NEW.Quantity < 0 THEN -abs(NEW.Quantity)
                               ELSE NEW.Quantity END, 0),
           CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0)
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END, NEW.LineID
     WHERE NOT EXISTS (SELECT 1 FROM Clinical_Area..tbGenericSlipItemTotal t
                        WHERE t.IDNum = NEW.IDNum AND t.ItemID = NEW.ItemID AND t.RefNum = NEW.RefNum
                          AND t.LineTable = 'S' AND t.RevenueID = NEW.RevenueID
                          AND t.LocationID = coalesce(NEW.LocationID, ''));
END;
-- A reversal that comes to name the line it takes back leaves its item's count of those that name none.
CREATE TRIGGER tr_stockcard_total_name AFTER UPDATE OF ReversesLineID ON Inventory..tbInvStockCard
BEGIN
    UPDATE Clinical_Area..tbGenericSlipItemTotal
       SET Unnamed = Unnamed
                     - CASE WHEN (OLD.Amount < 0 OR OLD.Quantity < 0)
                            AND coalesce(OLD.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
                     + CASE WHEN (NEW.Amount < 0 OR NEW.Quantity < 0)
                            AND coalesce(NEW.ReversesLineID, 0) = 0 THEN 1 ELSE 0 END
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'S'
       AND RevenueID = NEW.RevenueID AND LocationID = coalesce(NEW.LocationID, '');
END;
CREATE TRIGGER tr_stockcard_total_update
AFTER UPDATE OF IDNum, ItemID, RefNum, RevenueID, LocationID, Amount, Quantity ON Inventory..tbInvStockCard
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'S'
       AND RevenueID = OLD.RevenueID;
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = NEW.IDNum AND ItemID = NEW.ItemID AND RefNum = NEW.RefNum AND LineTable = 'S'
       AND RevenueID = NEW.RevenueID;
END;
CREATE TRIGGER tr_stockcard_total_delete AFTER DELETE ON Inventory..tbInvStockCard
BEGIN
    DELETE FROM Clinical_Area..tbGenericSlipItemTotal
     WHERE IDNum = OLD.IDNum AND ItemID = OLD.ItemID AND RefNum = OLD.RefNum AND LineTable = 'S'
       AND RevenueID = OLD.RevenueID;
END;

CREATE TABLE Inventory..tbInvSwitch (
    IDKey TEXT COLLATE NOCASE PRIMARY KEY,
    KeyValue INTEGER DEFAULT 0
);
