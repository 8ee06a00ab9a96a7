/*
 * Builds a small database for the tests, in memory unless a path is given, and turns raised errors
 * into text they can compare. The tables, function and procedures are kept as SQL source strings,
 * each with a path, and loading them into a connection makes them usable there. A test that needs
 * more takes the list, appends its own entries and loads the result, so a change to an entry here
 * reaches such tests too.
 */
#pragma once

#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

#include <functional>
#include <memory>

// A tiny stand-in of two hospital databases: enough tables, procedures and a function to exercise the
// driver as the program's statements do.
inline std::vector<db::StandInFile> tinyStandIn() {
    // Some names are spelled in a different case from their declaration, such as
    // BUILD_FILE..tbcoRevenueCode and @idnum, so loading and running these depends on names
    // matching regardless of case. spGeneric_NextSlip raises the stored number and returns the one
    // before: with 1 stored it leaves 2 and gives 1.
    return {
        {"schema/Clinical_Area.sql", R"(
CREATE TABLE Clinical_Area..tbGenericChargeslip (ChargeSlip INTEGER NOT NULL DEFAULT 1);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (1);
CREATE TABLE Clinical_Area..tbGenericCharges (
    IDNum TEXT COLLATE NOCASE, ItemID TEXT COLLATE NOCASE, RefNum TEXT, RevenueID TEXT COLLATE NOCASE,
    Description TEXT, Quantity INTEGER, Amount NUMERIC, TransDate DATETIME, Posted BIT);
CREATE INDEX ix_charges_id ON Clinical_Area..tbGenericCharges (IDNum);
)"},
        {"schema/Build_File.sql", R"(
CREATE TABLE Build_File.dbo.tbCoRevenueCode (RevenueID TEXT COLLATE NOCASE PRIMARY KEY, Description TEXT);
INSERT INTO BUILD_FILE..tbcoRevenueCode VALUES ('LB', 'LABORATORY'), ('XR', 'X-RAY');
)"},
        {"schema/Default.sql", R"(
CREATE TABLE tbECGRequest (RequestNum INTEGER PRIMARY KEY, IDNum TEXT, RequestDate DATETIME);
)"},
        {"functions/Clinical_Area/fn_IsHMO.sql", R"(-- Whether a patient's account is an HMO account.
CREATE FUNCTION Clinical_Area..fn_IsHMO (@IDNum varchar(15)) RETURNS varchar(1)
AS SELECT CASE WHEN @IDNum LIKE 'H%' THEN 'Y' ELSE 'N' END;
)"},
        {"procedures/Clinical_Area/spGeneric_AppendCharging.sql", R"(-- Records one charge line.
CREATE PROCEDURE Clinical_Area..spGeneric_AppendCharging
    @IDNum varchar(15),
    @ItemID varchar(20),
    @RefNum varchar(20),
    @RevenueID varchar(5),
    @Description varchar(100),
    @Quantity int,
    @Amount numeric(18, 2),
    @TransDate datetime,
    @Posted bit = 1
AS
INSERT INTO Clinical_Area..tbGenericCharges (IDNum, ItemID, RefNum, RevenueID, Description, Quantity, Amount,
                                             TransDate, Posted)
VALUES (@IDNum, @ItemID, @RefNum, @RevenueID, @Description, @Quantity, @Amount, @TransDate, @Posted);
SELECT COUNT(*) AS Lines, SUM(Amount) AS Total FROM Clinical_Area..tbGenericCharges WHERE IDNum = @idnum;
)"},
        {"procedures/Clinical_Area/spGeneric_Echo.sql", R"(CREATE PROCEDURE Clinical_Area..spGeneric_Echo
    @Text varchar(50) = 'none', @Number int = NULL, @Amount money = 0, @When datetime = NULL,
    @Day date = NULL, @Price numeric(10,2) = NULL
AS
SELECT @Text AS Text, @Number AS Number, @Amount AS Amount, @When AS WhenText, @Day AS DayText, @Price AS Price;
)"},
        {"procedures/Clinical_Area/spGeneric_TwoWrites.sql",
         R"(-- The second insert fails on a NOT NULL column when
-- no description is given, which must undo the first.
CREATE PROCEDURE Clinical_Area..spGeneric_TwoWrites @IDNum varchar(15), @Description varchar(20)
AS
INSERT INTO Clinical_Area..tbGenericCharges (IDNum, Description) VALUES (@IDNum, 'first');
CREATE TEMP TABLE IF NOT EXISTS gc_strict (Description TEXT NOT NULL);
INSERT INTO temp.gc_strict (Description) VALUES (@Description);
DELETE FROM temp.gc_strict;
)"},
        {"procedures/Clinical_Area/spGeneric_NextSlip.sql",
         R"(CREATE PROCEDURE Clinical_Area..spGeneric_NextSlip
AS
UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1 AS ChargeSlip;
)"},
        {"procedures/Default/spECG_Requests.sql", R"(CREATE PROCEDURE spECG_Requests @IDNum varchar(15)
AS
SELECT RequestNum, RequestDate FROM tbECGRequest WHERE IDNum = @IDNum ORDER BY RequestNum;
)"},
    };
}

// The caller owns the connection. With the default name SQLite keeps the database in memory for
// this connection alone, and it is gone once the connection closes; a path gives a file that other
// connections can open.
inline std::unique_ptr<db::SqliteConnection> tinyDb(const QString& file = QStringLiteral(":memory:")) {
    auto c = std::make_unique<db::SqliteConnection>(file);
    db::loadStandInFrom(*c, tinyStandIn());
    return c;
}

// The description of the error the call raises, or "<no error>".
inline QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::Error& e) {
        // Exceptions of other types are not caught here and reach the calling test.
        return e.Description;
    }
    // A fixed text rather than an empty one, so that a call that succeeds can be told from an
    // error whose description is empty.
    return QStringLiteral("<no error>");
}
