-- REPORTS: the assessment-slip lines, per user.

CREATE TABLE REPORTS..tbChargeSlip (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE NOCASE,
    ItemKey TEXT COLLATE NOCASE,
    Particular TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Price NUMERIC,
    Amount NUMERIC,
    DumpKind TEXT COLLATE NOCASE
);
CREATE INDEX ix_reportchargeslip_user ON REPORTS..tbChargeSlip (UserID);
