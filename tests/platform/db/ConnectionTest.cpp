/*
 * Checks the database layer that runs SQL Server style statements and procedures on SQLite.
 * Qualified names such as Build_File..tbX are rewritten into single quoted table names, values are
 * bound as parameters, procedure arguments are converted to their declared types, and failures are
 * both thrown and listed in Errors(). Further tests cover nested transactions, procedures that
 * fail midway, several connections on one file, results read in parts and the server's functions.
 * Many tests start from tinyDb, whose revenue codes are LB and XR, so the counts and lists of
 * codes include those two.
 */
#include "StandInFixture.h"
#include "support/TestDb.h"

#include "platform/db/SqlText.h"

#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using db::Params;
using db::Value;

// Compares rewritten text alone, with no database. Literals, double-quoted names and comments pass
// through unchanged, and so does t.dbox, which merely resembles dbo. Functions are adapted too:
// ISNULL becomes IFNULL, and the unit in DATEDIFF and the type in CONVERT become string literals,
// since SQLite would read a bare word there as a column or function name. LEFT is quoted before a
// bracket but not in LEFT JOIN, where it is a keyword.
TEST(NameRewrite, QualifiedNamesBecomeOneFileTablesOutsideLiteralsAndComments) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT * FROM Build_File..tbCoRevenueCode", R"(SELECT * FROM "Build_File.tbCoRevenueCode")"},
        {"select * from BUILD_FILE.dbo.tbcoRevenueCode", R"(select * from "BUILD_FILE.tbcoRevenueCode")"},
        {"SELECT Clinical_Area..tbX.Amount FROM Clinical_Area..tbX",
         R"(SELECT "Clinical_Area.tbX".Amount FROM "Clinical_Area.tbX")"},
        {"SELECT 'Build_File..tbX', \"Db..y\" FROM a..b", R"(SELECT 'Build_File..tbX', "Db..y" FROM "a.b")"},
        {"SELECT 'it''s Db..x' FROM t -- Db..x\n/* Db.dbo.x */ WHERE c = @Db",
         "SELECT 'it''s Db..x' FROM t -- Db..x\n/* Db.dbo.x */ WHERE c = @Db"},
        {"SELECT t.Amount, 12.50 FROM t WHERE t.dbox = 1", "SELECT t.Amount, 12.50 FROM t WHERE t.dbox = 1"},
        {"SELECT Clinical_Area.dbo.fn_IsHMO(?)", R"(SELECT "Clinical_Area.fn_IsHMO"(?))"},
        {"SELECT ISNULL(SUM(Amount), 0) FROM t", "SELECT IFNULL(SUM(Amount), 0) FROM t"},
        {"SELECT DATEDIFF(day, a, b), DATEADD( month , 1, d)",
         "SELECT DATEDIFF('day', a, b), DATEADD( 'month' , 1, d)"},
        {"SELECT CONVERT(varchar(10), GETDATE(), 101)", "SELECT CONVERT('varchar(10)', GETDATE(), 101)"},
        {"SELECT LEFT(a, 2) FROM t LEFT JOIN u ON 1", R"(SELECT "LEFT"(a, 2) FROM t LEFT JOIN u ON 1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::sqltext::rewrite(c.in), c.out) << c.in;
    // The connection's default database holds its objects unqualified.
    EXPECT_EQ(db::sqltext::rewrite("SELECT * FROM ECG..tbECGRequest", "ECG"),
              R"(SELECT * FROM "tbECGRequest")");
}

TEST(Connection, NamesInAnyLetterCaseReachTheSameTable) {
    auto c = tinyDb();
    c->execute("INSERT INTO Build_File.dbo.tbCoRevenueCode (RevenueID, Description) VALUES (?, ?)",
               Params{"US", "ULTRASOUND"});
    // The value is matched without regard to case as well: us finds the row stored as US.
    auto rs =
        c->open("SELECT Description FROM build_file..TBCOREVENUECODE WHERE RevenueID = ?", Params{"us"});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("description").toString(), "ULTRASOUND");
    // A third spelling of the name still reaches the one table: the 3 rows are LB, XR and the US
    // added above.
    EXPECT_EQ(c->open("SELECT COUNT(*) FROM BUILD_FILE..tbcoRevenueCode", {}).Fields(0).toInt(), 3);
}

TEST(Connection, HostileTextIsStoredVerbatimThroughParametersAndProcedures) {
    auto c = tinyDb();
    const QString texts[] = {"O'Brien", "'); DROP TABLE x;--", "a\"b",
                             "DROP TABLE Build_File..tbCoRevenueCode"};
    // Each text goes in two ways, as a statement parameter and as procedure arguments. Had one of
    // them run as SQL, the row counts or the texts read back below would differ.
    for (const QString& t : texts) {
        // The first five characters serve as the key, so the second text is filed under '); D,
        // which the last check reads back.
        c->execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Description) VALUES (?, ?)",
                   Params{t.left(5), t});
        c->exec("Clinical_Area..spGeneric_AppendCharging",
                Params{"H1", t, "G1C", "LB", t, 1, "10.00", "12/14/2026"});
    }
    // Leaving out LB and XR and sorting by rowid gives the new rows in the order of insertion, so
    // both results can be stepped through alongside texts.
    auto codes =
        c->open("SELECT Description FROM Build_File..tbCoRevenueCode WHERE RevenueID NOT IN ('LB', 'XR') "
                "ORDER BY rowid",
                {});
    auto lines =
        c->open("SELECT ItemID, Description FROM Clinical_Area..tbGenericCharges ORDER BY rowid", {});
    ASSERT_EQ(codes.RecordCount(), 4);
    ASSERT_EQ(lines.RecordCount(), 4);
    for (const QString& t : texts) {
        EXPECT_EQ(codes.Fields("Description").toString(), t);
        EXPECT_EQ(lines.Fields("ItemID").toString(), t);
        EXPECT_EQ(lines.Fields("Description").toString(), t);
        codes.MoveNext();
        lines.MoveNext();
    }
    // Named values bind by name in any letter case, with or without the @.
    auto rs = c->open("SELECT RevenueID FROM Build_File..tbCoRevenueCode WHERE Description = @Desc",
                      db::NamedParams{{"desc", "'); DROP TABLE x;--"}});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(0).toString(), "'); D");
}

// Sends argument lists to a procedure that returns what it received after conversion. Missing
// arguments take their defaults: with none given, the text is none, the amount is 0 and the rest
// is null. A null passed explicitly stays null and does not become the default, as the amount in
// the last case shows. Dates are accepted month first, in ISO form or as a QDateTime.
TEST(Connection, ProceduresBindInOrderFillDefaultsAndConvertToDeclaredTypes) {
    auto c = tinyDb();
    // The integer cuts 3.9 down to 3, the amount keeps four decimals, so 1234.56789 becomes
    // 1234.5679, and the price keeps two, so 12.345 becomes 12.35. Halves go away from zero:
    // -0.00005 becomes -0.0001. The day parameter drops the time, 11:00 PM becoming midnight of
    // the same date. An empty text becomes 0 for the integer and 1900-01-01 for the day.
    struct Case {
        Params args;
        const char* text;
        Value number, amount;
        const char* when;
        const char* day;
        Value price;
    } cases[] = {
        {{}, "none", Value(), Value(0.0), "", "", Value()},
        {{"x", "12", "1234.56789"}, "x", Value(12LL), Value(1234.5679), "", "", Value()},
        {{7, 3.9, 5, "12/14/2026 01:05:09 PM", "2/3/2026 11:00:00 PM", "12.345"},
         "7",
         Value(3LL),
         Value(5.0),
         "2026-12-14 13:05:09",
         "2026-02-03 00:00:00",
         Value(12.35)},
        {{"", "", "-0.00005", "12/14/2026", "2026-12-14T08:00:00", "-2.5"},
         "",
         Value(0LL),
         Value(-0.0001),
         "2026-12-14 00:00:00",
         "2026-12-14 00:00:00",
         Value(-2.5)},
        {{Value(), Value(), Value(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "", " 7 "},
         "",
         Value(),
         Value(),
         "2026-01-02 03:04:05",
         "1900-01-01 00:00:00",
         Value(7.0)},
    };
    for (const auto& k : cases) {
        auto rs = c->exec("Clinical_Area.dbo.spGeneric_Echo", k.args);
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields("Text").toString(), k.text);
        EXPECT_EQ(rs.Fields("Number"), k.number) << rs.Fields("Number").toString().toStdString();
        EXPECT_EQ(rs.Fields("Amount"), k.amount) << rs.Fields("Amount").toString().toStdString();
        EXPECT_EQ(rs.Fields("Price"), k.price) << rs.Fields("Price").toString().toStdString();
        // A null date is compared as an empty text, so an empty when or day in a case stands for
        // null.
        const Value when = rs.Fields("WhenText"), day = rs.Fields("DayText");
        EXPECT_EQ(when.isNull() ? QString() : when.toDateTime().toString("yyyy-MM-dd HH:mm:ss"), k.when);
        EXPECT_EQ(day.isNull() ? QString() : day.toDateTime().toString("yyyy-MM-dd HH:mm:ss"), k.day);
    }
}

// Each argument list has one bad value, or one value too many. 13/01/2026 fails because the month
// comes first, and 13:00:00 PM because an hour of 13 does not go with PM.
TEST(Connection, ProcedureArgumentErrorsAreWordedAsTheServerWordsThem) {
    auto c = tinyDb();
    struct Case {
        Params args;
        const char* message;
    } cases[] = {
        {{"a", "12x"}, "Error converting data type varchar to int."},
        {{"a", 1, "12x"}, "Error converting data type varchar to money."},
        {{"a", 1, 0, "13/01/2026"}, "Error converting data type varchar to datetime."},
        {{"a", 1, 0, "12/14/2026 13:00:00 PM"}, "Error converting data type varchar to datetime."},
        {{"a", 1, 0, Value(), "soon"}, "Error converting data type varchar to date."},
        {{"a", 1, 0, Value(), Value(), "12.5.1"}, "Error converting data type varchar to numeric."},
        {{"a", 1, 0, Value(), Value(), 1, 2},
         "Procedure or function spGeneric_Echo has too many arguments specified."},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(errorOf([&] { c->exec("Clinical_Area..spGeneric_Echo", k.args); }), k.message);
        // A single entry on each round shows that the list starts afresh with the call and does
        // not gather the errors of earlier ones.
        ASSERT_EQ(c->Errors().size(), 1u);
        EXPECT_EQ(c->Errors()[0].Description, k.message);
    }
    EXPECT_EQ(errorOf([&] { c->exec("Clinical_Area..spMissing"); }),
              "Could not find stored procedure 'Clinical_Area..spMissing'.");
    // A call that succeeds empties the list left by the missing procedure.
    c->exec("Clinical_Area..spGeneric_Echo", Params{"a"});
    EXPECT_TRUE(c->Errors().empty());
}

TEST(Connection, ExecInStatementTextCallsTheProcedure) {
    auto c = tinyDb();
    // Literals and placeholders may be mixed. The first ? is the third argument and the second ?
    // the fourth, because the literals already fill the first two.
    auto rs = c->open("EXEC Clinical_Area..spGeneric_Echo 'it''s', 5, ?, ?",
                      Params{"2.5", "01/31/2026 12:00:00 AM"});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Text").toString(), "it's");
    EXPECT_EQ(rs.Fields("Number").toInt(), 5);
    EXPECT_EQ(rs.Fields("Amount"), Value(2.5));
    EXPECT_EQ(rs.Fields("WhenText").toDateTime(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    // 'it''s' for a money parameter cannot convert
    EXPECT_EQ(errorOf([&] { c->open("exec Clinical_Area.dbo.spGeneric_Echo ?, 5, 'it''s'", Params{"a"}); }),
              "Error converting data type varchar to money.");
    c->execute("INSERT INTO tbECGRequest (RequestNum, IDNum, RequestDate) VALUES (?, ?, ?)",
               Params{1, "123B", QDateTime(QDate(2026, 3, 4), QTime(10, 0))});
    // EXECUTE works as EXEC does, and a named value can supply the argument: @id takes 123B.
    rs = c->open("EXECUTE spECG_Requests @id", db::NamedParams{{"id", "123B"}});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("RequestDate").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
}

TEST(Connection, AProcedureIsAllOrNothingAndReturnsItsLastSelect) {
    auto c = tinyDb();
    // The null makes the procedure fail after its first write has gone through. The count of 0
    // below shows that this write was undone with it.
    EXPECT_NE(errorOf([&] {
                  c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"H1", Value()});
              }),
              "<no error>");
    auto count = [&] {
        return c->open("SELECT COUNT(*) FROM Clinical_Area..tbGenericCharges", {}).Fields(0).toInt();
    };
    EXPECT_EQ(count(), 0);
    c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"H1", "ok"});
    EXPECT_EQ(count(), 1);

    // Inside the caller's transaction a failing procedure undoes only itself.
    {
        // H2 is written before the failing call for H3. The transaction stays usable afterwards
        // and commits H2, which together with H1 makes 2 lines.
        db::Transaction tx(*c);
        c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"H2", "ok"});
        EXPECT_THROW(c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"H3", Value()}), db::Error);
        tx.commit();
    }
    EXPECT_EQ(count(), 2);

    // Lines is 2 because H1 already has a line from TwoWrites above; H2's line is not counted. The
    // 2 does not come from the quantity: the same kind of call on a fresh database gives 1 further
    // down.
    auto rs = c->exec("Clinical_Area..spGeneric_AppendCharging",
                      Params{"H1", "LB001", "G1C", "LB", "CBC", 2, "150.50", "12/14/2026 01:05:00 PM"});
    ASSERT_EQ(rs.FieldNames(), QStringList({"Lines", "Total"}));
    EXPECT_EQ(rs.Fields("Lines").toInt(), 2);
    EXPECT_DOUBLE_EQ(rs.Fields("Total").toDouble(), 150.5);

    // Date-times are stored as ISO text and read back as date-times; BIT columns as Booleans.
    rs = c->open("SELECT TransDate, Posted, length(TransDate) AS L, TransDate = '2026-12-14 13:05:00' AS Iso "
                 "FROM Clinical_Area..tbGenericCharges WHERE ItemID = ?",
                 Params{"LB001"});
    EXPECT_EQ(rs.Fields("TransDate").type(), Value::Type::DateTime);
    EXPECT_EQ(rs.Fields("TransDate").toString(), "12/14/2026 01:05:00 PM");
    EXPECT_EQ(rs.Fields("Posted"), Value(true));
    // 2026-12-14 13:05:00 has 19 characters: no fraction of a second and no time zone is stored.
    EXPECT_EQ(rs.Fields("L").toInt(), 19);
    EXPECT_EQ(rs.Fields("Iso").toInt(), 1);
}

TEST(Connection, TransactionsNestAsSavepoints) {
    auto c = tinyDb();
    auto codes = [&] {
        QStringList out;
        auto rs = c->open("SELECT RevenueID FROM Build_File..tbCoRevenueCode ORDER BY RevenueID", {});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out.join(',');
    };
    auto add = [&](const char* code) {
        c->execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID) VALUES (?)", Params{code});
    };
    // AA is written at level 1 and BB at level 2. The rollback takes back level 2 alone, CC goes
    // in through a new inner transaction, and the two commits keep AA and CC.
    c->BeginTrans();
    add("AA");
    c->BeginTrans();
    EXPECT_EQ(c->TransactionLevel(), 2);
    add("BB");
    c->RollbackTrans();
    c->BeginTrans();
    add("CC");
    c->CommitTrans();
    c->CommitTrans();
    EXPECT_EQ(c->TransactionLevel(), 0);
    EXPECT_EQ(codes(), "AA,CC,LB,XR");

    {
        // Committing inner only hands EE over to outer. As outer is not committed, its rollback
        // removes EE as well as DD.
        db::Transaction outer(*c);
        add("DD");
        {
            db::Transaction inner(*c);
            add("EE");
            inner.commit();
        }
        // outer leaves scope without commit: both go
    }
    EXPECT_EQ(codes(), "AA,CC,LB,XR");
    EXPECT_EQ(c->TransactionLevel(), 0);
    // A commit without an open transaction is an error and does not pass silently.
    EXPECT_EQ(errorOf([&] { c->CommitTrans(); }), "No transaction is active.");

    // A failing statement inside a transaction leaves the transaction open for the caller to decide.
    c->BeginTrans();
    add("FF");
    // The second FF breaks the key. The first one stays in the open transaction and is kept by the
    // commit.
    EXPECT_THROW(add("FF"), db::Error);
    EXPECT_FALSE(c->Errors().empty());
    c->CommitTrans();
    EXPECT_EQ(codes(), "AA,CC,FF,LB,XR");
}

// Inside a save, a procedure of one statement runs without a savepoint of its own and one of several
// statements within one: either way a failing call undoes all it wrote, and the save goes on.
TEST(Connection, AFailingProcedureInsideASaveUndoesAllItWroteAndNothingElse) {
    auto files = tinyStandIn();
    // One statement that writes its code once per revenue code: the second row breaks the key.
    files.push_back({"procedures/Build_File/spGeneric_CopyCode.sql",
                     "CREATE PROCEDURE Build_File..spGeneric_CopyCode @Code varchar(5) AS "
                     "INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Description) "
                     "SELECT @Code, Description FROM Build_File..tbCoRevenueCode ORDER BY RevenueID;"});
    // The database is built by hand here, because the procedure added to files has to be loaded
    // with the rest.
    db::SqliteConnection c(":memory:");
    db::loadStandInFrom(c, files);
    auto rows = [&](const char* sql) {
        QStringList out;
        for (auto rs = c.open(sql, {}); !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out.join(',');
    };
    // The first calls learn the procedures; the later ones run them as learnt.
    for (const char* code : {"A1", "A2", "A3"}) {
        SCOPED_TRACE(code);
        db::Transaction save(c);
        c.execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID) VALUES (?)", Params{code});
        // With LB, XR and the new code in the table, the first row copied writes ZZ and the second
        // repeats it. No ZZ may remain: the final list holds just A1 to A3 beside LB and XR.
        EXPECT_THROW(c.exec("Build_File..spGeneric_CopyCode", Params{"ZZ"}), db::Error);
        c.exec("Clinical_Area..spGeneric_NextSlip");
        EXPECT_THROW(c.exec("Clinical_Area..spGeneric_TwoWrites", Params{code, Value()}), db::Error);
        c.exec("Clinical_Area..spGeneric_TwoWrites", Params{code, "ok"});
        save.commit();
    }
    EXPECT_EQ(rows("SELECT RevenueID FROM Build_File..tbCoRevenueCode ORDER BY RevenueID"), "A1,A2,A3,LB,XR");
    // The slip number starts at 1 and each of the three rounds draws once, giving 4. The failing
    // calls before and after a draw did not take it back.
    EXPECT_EQ(rows("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "4");
    EXPECT_EQ(rows("SELECT IDNum FROM Clinical_Area..tbGenericCharges ORDER BY IDNum"), "A1,A2,A3");
    EXPECT_EQ(c.TransactionLevel(), 0);
}

// A save that rolls back whole at its first error runs its procedures without savepoints of their own: a
// call that fails midway leaves the save fit only for its rollback, which undoes all of it, the half-run
// call too, whether the save is the outermost transaction or runs inside another.
TEST(Connection, AProcedureHalfRunInsideAWholeSaveIsNeverCommitted) {
    auto c = tinyDb();
    auto ids = [&] {
        QStringList out;
        for (auto rs = c->open("SELECT IDNum FROM Clinical_Area..tbGenericCharges ORDER BY IDNum", {}); !rs.Eof();
             rs.MoveNext())
            out << rs.Fields(0).toString();
        return out.join(',');
    };
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inside another transaction" : "outermost");
        // Filled in the nested round alone. It is declared outside the inner block so that it is
        // still open when save has been rolled back.
        std::optional<db::Transaction> outer;
        if (nested) {
            outer.emplace(*c);
            // OUTER is written before the save begins and has to survive the save's rollback.
            c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"OUTER", "ok"});
        }
        {
            db::Transaction save(*c, db::wholeOrNothing);
            c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"W1", "ok"});
            // W1 succeeded, and W2 failed midway with no savepoint of its own to return to. From
            // here on only a rollback of the save can clear the part of W2 already written, and W1
            // goes with it.
            EXPECT_THROW(c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"W2", Value()}), db::Error);
            // A caller that went on regardless cannot commit the half-run call.
            EXPECT_EQ(errorOf([&] { save.commit(); }),
                      "The transaction cannot be committed after a failed procedure; it must be rolled back.");
            // The refused commit does not end the transaction. Its level stays open, 2 when nested
            // and 1 when outermost, until save leaves scope and rolls back.
            EXPECT_EQ(c->TransactionLevel(), nested ? 2 : 1);
        }
        EXPECT_EQ(c->TransactionLevel(), nested ? 1 : 0);
        // The outer transaction is not spoilt by the failed save inside it: it can still commit,
        // which keeps OUTER and neither W1 nor W2.
        if (outer)
            outer->commit();
        EXPECT_EQ(ids(), nested ? "OUTER" : "");
    }
    {
        // When nothing fails, such a save commits like an ordinary transaction, which also shows
        // that the earlier failures left no mark on the connection.
        db::Transaction save(*c, db::wholeOrNothing);
        c->exec("Clinical_Area..spGeneric_TwoWrites", Params{"W3", "ok"});
        save.commit();
    }
    EXPECT_EQ(ids(), "OUTER,W3");
}

TEST(Connection, TwoWorkstationsNeverDrawTheSameNumber) {
    // The connections have to share a file, as a plain memory database belongs to one connection.
    // The directory is declared first, so it is removed after the connections below are closed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = "Data Source=" + dir.filePath("shared.db");
    auto early = db::Connection::open(file); // open before the stand-in exists, as a second workstation may
    tinyDb(file);
    auto a = db::Connection::open(file);
    auto b = db::Connection::open(file);
    // The catalog's functions exist on every connection to the built file.
    EXPECT_EQ(b->open("SELECT Clinical_Area.dbo.fn_IsHMO(?)", Params{"H1"}).Fields(0).toString(), "Y");
    EXPECT_EQ(early->open("SELECT Clinical_Area..fn_IsHMO(?)", Params{"X1"}).Fields(0).toString(), "N");
    EXPECT_TRUE(db::isStandInBuilt(*early));
    EXPECT_EQ(early->open("PRAGMA journal_mode", {}).Fields(0).toString(), "wal");
    // Every commit is synced to the disk (FULL), so a committed save survives a power cut.
    for (auto* c : {early.get(), a.get(), b.get()})
        EXPECT_EQ(c->open("PRAGMA synchronous", {}).Fields(0).toInt(), 2);

    std::vector<long long> drawnA, drawnB;
    // Draws 1000 numbers in one of two ways. The direct statement raises the counter and returns
    // its former value in one step, so no other connection can draw between the reading and the
    // raising. The procedure has to hold to the same rule while both run at once.
    auto draw = [](db::Connection& c, std::vector<long long>& out, bool viaProcedure) {
        for (int i = 0; i < 1000; ++i) {
            auto rs =
                viaProcedure
                    ? c.exec("Clinical_Area..spGeneric_NextSlip")
                    : c.open("UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 "
                             "RETURNING ChargeSlip - 1 AS ChargeSlip",
                             {});
            out.push_back(rs.Fields("ChargeSlip").toInt());
        }
    };
    // Each thread has its own connection and its own vector; the database file is all they share.
    // The vectors are read after both joins, when no thread writes to them any more.
    std::thread ta(draw, std::ref(*a), std::ref(drawnA), true);
    std::thread tb(draw, std::ref(*b), std::ref(drawnB), false);
    ta.join();
    tb.join();
    // The set drops duplicates, so 2000 entries from two times 1000 draws mean that no number was
    // drawn twice. With 1 as the lowest and 2000 as the highest, none was skipped either.
    std::set<long long> all(drawnA.begin(), drawnA.end());
    all.insert(drawnB.begin(), drawnB.end());
    EXPECT_EQ(all.size(), 2000u);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2000);
}

// A result read in parts, a procedure's or a query's, hands over exactly the rows of one complete read,
// whatever the connection does between the parts (the rest is read before it does anything else); a
// procedure of several statements, or a call inside a transaction, is read whole first; a result dropped
// half-read ends its read.
TEST(Connection, AResultReadInPartsIsTheCompleteReadWhateverHappensBetweenTheParts) {
    // Gives the same columns and rows in the same order as spECG_Requests, so one expected result
    // serves for both ways of reading.
    static constexpr const char* RequestsQuery =
        "SELECT RequestNum, RequestDate FROM tbECGRequest WHERE IDNum = ? ORDER BY RequestNum";
    // Collects what a partial read delivers. The cells are joined into one text per row, so that
    // whole results can be compared as string lists; a null shows as an empty cell.
    struct Rows : db::RowReader {
        QStringList names, rows;
        void columns(const QStringList& n) override { names = n; }
        void row(std::vector<Value>& v) override {
            QStringList cells;
            for (const Value& x : v)
                cells << x.toString();
            rows << cells.join(u'|');
        }
    };
    // Reads everything at once through exec and passes it to the same collector, giving the
    // reference the parts are compared with.
    auto complete = [](db::Connection& c, const QString& proc, const Params& args) {
        Rows r;
        const db::Recordset rs = c.exec(proc, args);
        r.columns(rs.FieldNames());
        for (const auto& row : rs.rows()) {
            std::vector<Value> v = row;
            r.row(v);
        }
        return r;
    };
    struct Case {
        const char* name;
        std::function<void(db::Connection&)> between;
        int requestsAfter; // what a new read lists afterwards
    };
    // Starting from 10 requests of P1, one insert makes 11, deleting the numbers above 5 leaves 5,
    // and the transaction left without a commit changes nothing. Numbers 6 to 10 have not been
    // handed out when they are deleted, so a read that went on from the changed table would miss
    // them.
    const Case cases[] = {
        {"nothing", [](db::Connection&) {}, 10},
        {"a request added",
         [](db::Connection& c) {
             c.execute("INSERT INTO tbECGRequest (RequestNum, IDNum, RequestDate) VALUES (0, 'P1', NULL)");
         },
         11},
        {"requests removed in a transaction",
         [](db::Connection& c) {
             db::Transaction tx(c);
             c.execute("DELETE FROM tbECGRequest WHERE RequestNum > 5");
             tx.commit();
         },
         5},
        {"a transaction rolled back",
         [](db::Connection& c) {
             db::Transaction tx(c);
             c.execute("DELETE FROM tbECGRequest");
         },
         10},
        {"the same procedure called again", [](db::Connection& c) { c.exec("spECG_Requests", Params{"P1"}); },
         10},
        {"the same query run again", [](db::Connection& c) { c.open(RequestsQuery, Params{"P1"}); }, 10},
    };
    // The procedure's statement, and the same statement as a query of its own.
    const struct {
        const char* name;
        std::function<std::unique_ptr<db::PartialResult>(db::Connection&)> start;
    } ways[] = {
        {"procedure", [](db::Connection& c) { return c.execInParts("spECG_Requests", Params{"P1"}); }},
        {"query", [](db::Connection& c) { return db::openInParts(c, RequestsQuery, Params{"P1"}); }},
    };
    // Each way of reading meets each case on a new file, because the cases change the table.
    for (const auto& way : ways)
        for (const Case& k : cases) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(k.name);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            auto c = tinyDb(dir.filePath("parts.db"));
            for (int n = 1; n <= 10; ++n)
                c->execute("INSERT INTO tbECGRequest (RequestNum, IDNum, RequestDate) VALUES (?, 'P1', ?)",
                           Params{n, QDateTime(QDate(2026, 12, n), QTime(8, n))});
            c->execute("INSERT INTO tbECGRequest (RequestNum, IDNum) VALUES (99, 'P2')");
            const Rows whole = complete(*c, "spECG_Requests", Params{"P1"});
            ASSERT_EQ(whole.rows.size(), 10);

            auto fresh = db::Connection::open(dir.filePath("parts.db")); // its first call, read in parts
            Rows parts;
            auto result = way.start(*fresh);
            // True means that rows remain: 3 of the 10 have been handed over.
            EXPECT_TRUE(result->read(3, parts));
            EXPECT_EQ(parts.rows.size(), 3);
            k.between(*fresh);
            // The remaining 7 rows come as 4 and then 3. The part that reaches the end returns
            // false although it delivered rows, so a caller must not take false to mean that the
            // part was empty.
            while (result->read(4, parts)) {
            }
            EXPECT_EQ(parts.names, whole.names);
            EXPECT_EQ(parts.rows, whole.rows);
            // Asking again after the end gives false once more and is not an error.
            EXPECT_FALSE(result->read(4, parts));
            EXPECT_EQ(complete(*fresh, "spECG_Requests", Params{"P1"}).rows.size(), k.requestsAfter);

            // Dropped half-read: the procedure and transactions work on as before.
            Rows half;
            result = way.start(*fresh);
            result->read(2, half);
            // Dropping the result has to end its read; otherwise its statement would still be open
            // when the transaction below writes and commits.
            result.reset();
            EXPECT_EQ(complete(*fresh, "spECG_Requests", Params{"P1"}).rows.size(), k.requestsAfter);
            db::Transaction tx(*fresh);
            fresh->execute("DELETE FROM tbECGRequest WHERE IDNum = 'P2'");
            tx.commit();
        }

    // Several statements, or a call inside a transaction: the same rows as exec gives.
    auto c = tinyDb();
    {
        Rows parts;
        auto result = c->execInParts("Clinical_Area..spGeneric_AppendCharging",
                                     Params{"H1", "LB001", "G1C", "LB", "CBC", 2, "150.50", "12/14/2026 01:05:00 PM"});
        // The single row arrives with the first read, which also reports the end. Lines is 1 here,
        // as H1 has no earlier charge in this database.
        EXPECT_FALSE(result->read(10, parts));
        EXPECT_EQ(parts.names, (QStringList{"Lines", "Total"}));
        EXPECT_EQ(parts.rows, (QStringList{"1|150.5"}));
    }
    // Both partial results below are started, interrupted and finished inside this transaction.
    db::Transaction tx(*c);
    for (int n = 1; n <= 4; ++n)
        c->execute("INSERT INTO tbECGRequest (RequestNum, IDNum) VALUES (?, 'P1')", Params{n});
    Rows parts;
    auto result = c->execInParts("spECG_Requests", Params{"P1"});
    EXPECT_TRUE(result->read(2, parts));
    Rows queried;
    auto query = db::openInParts(*c, RequestsQuery, Params{"P1"});
    EXPECT_TRUE(query->read(3, queried));
    // The table is emptied while 2 rows of one result and 1 of the other are still due. Both hand
    // over all four, since their rows were read before the delete ran.
    c->execute("DELETE FROM tbECGRequest");
    EXPECT_FALSE(result->read(10, parts));
    // RequestDate was not given in the inserts, so the second cell of each row is empty.
    EXPECT_EQ(parts.rows, (QStringList{"1|", "2|", "3|", "4|"}));
    EXPECT_FALSE(query->read(10, queried));
    EXPECT_EQ(queried.rows, parts.rows);
    tx.commit();
}

TEST(Connection, StatementErrorsAreRaisedAndListed) {
    auto c = tinyDb();
    EXPECT_THROW(c->execute("INSERT INTO Nowhere..tbX VALUES (1)"), db::Error);
    ASSERT_EQ(c->Errors().size(), 1u);
    // The message carries the rewritten name with a single dot, Nowhere.tbX, and not the two dots
    // the caller wrote.
    EXPECT_TRUE(c->Errors()[0].Description.contains("Nowhere.tbX"))
        << c->Errors()[0].Description.toStdString();
    // The number of values has to equal the number of placeholders. A missing value is refused and
    // not taken as null, and a surplus one is not ignored.
    EXPECT_EQ(errorOf([&] {
                  c->execute("DELETE FROM tbECGRequest WHERE IDNum = ? AND RequestNum = ?", Params{"x"});
              }),
              "No value given for one or more required parameters.");
    EXPECT_EQ(errorOf([&] {
                  c->execute("DELETE FROM tbECGRequest WHERE IDNum = ?", Params{"x", 1});
              }),
              "Too many parameters were supplied.");
    // The partial form makes the same check when it is opened, before a read is asked for.
    EXPECT_EQ(errorOf([&] {
                  db::openInParts(*c, "SELECT * FROM tbECGRequest WHERE IDNum = ? AND RequestNum = ?",
                                  Params{"x"});
              }),
              "No value given for one or more required parameters.");
    EXPECT_EQ(errorOf([&] {
                  db::openInParts(*c, "SELECT * FROM tbECGRequest WHERE IDNum = ?", Params{"x", 1});
              }),
              "Too many parameters were supplied.");
    // execute returns the number of rows affected. Finding none to delete is no error, and the
    // successful call empties the list.
    EXPECT_EQ(c->execute("DELETE FROM tbECGRequest WHERE IDNum = ?", Params{"x"}), 0);
    EXPECT_TRUE(c->Errors().empty());
}

// DATEDIFF counts the borders crossed and not full units, so 11:59 PM to the next midnight is 1
// day, and 14 December 2026 to 1 January 2027 is 1 year. Adding a month to 31 January 2026 gives
// 28 February, the last day of the shorter month. LEN leaves out trailing blanks, so ab with two
// blanks after it has length 2.
TEST(Connection, ServerFunctionsAnswerAsTheServerDoes) {
    auto c = tinyDb();
    const QDateTime when(QDate(2026, 12, 14), QTime(13, 5, 9));
    struct Case {
        const char* expr;
        Value expected;
    } cases[] = {
        {"CONVERT(varchar(10), @d, 101)", "12/14/2026"},
        {"CONVERT(varchar(8), @d, 108)", "13:05:09"},
        {"CONVERT(varchar(10), @d, 120)", "2026-12-14"},
        {"CONVERT(varchar, 12.5)", "12.5"},
        {"CONVERT(int, '42')", 42LL},
        {"DATEDIFF(day, '12/31/2026 11:59:00 PM', '01/01/2027')", 1LL},
        {"DATEDIFF(month, @d, '2027-02-01')", 2LL},
        {"DATEDIFF(year, @d, '2027-01-01')", 1LL},
        {"DATEDIFF(minute, @d, DATEADD(hour, 2, @d))", 120LL},
        {"CONVERT(varchar(10), DATEADD(day, 18, @d), 101)", "01/01/2027"},
        {"DATEADD(month, 1, '01/31/2026')", QDateTime(QDate(2026, 2, 28), QTime(0, 0))},
        {"ISNULL(NULL, 'x')", "x"},
        {"LEN('ab  ')", 2LL},
        {"LTRIM(RTRIM('  ab  '))", "ab"},
        {"UPPER('ab') || LOWER('CD')", "ABcd"},
        {"LEFT('ABCDE', 2) || RIGHT('ABCDE', 2)", "ABDE"},
        {"CHARINDEX('c', 'abcd')", 3LL},
        {"YEAR(@d) * 100 + MONTH(@d)", 202612LL},
        {"length(GETDATE())", 19LL},
    };
    for (const auto& k : cases) {
        // d is supplied for each expression, also for those without @d: a named value the
        // statement does not use is ignored, unlike a surplus positional one.
        auto rs = c->open(QStringLiteral("SELECT %1").arg(k.expr), db::NamedParams{{"d", when}});
        EXPECT_EQ(rs.Fields(0), k.expected) << k.expr << " -> " << rs.Fields(0).toString().toStdString();
    }
    // A function given a text that is no date fails with the same wording as a procedure argument.
    EXPECT_EQ(errorOf([&] { c->open("SELECT DATEADD(day, 1, 'tomorrow')", {}); }),
              "Error converting data type varchar to datetime.");
}

TEST(Connection, GetdateIsTheLocalTimeAndMovesWithTheClock) {
    auto c = tinyDb();
    auto now = [&] { return c->open("SELECT GETDATE()", {}).Fields(0).toDateTime(); };
    // GETDATE() gives whole seconds. The clock readings are cut down to seconds too; otherwise a
    // reading of 10:00:00.700 would seem later than a GETDATE() of 10:00:00 taken just after it.
    auto second = [](const QDateTime& d) { return QDateTime::fromSecsSinceEpoch(d.toSecsSinceEpoch()); };
    const QDateTime before = second(QDateTime::currentDateTime());
    const QDateTime first = now();
    EXPECT_GE(first, before);
    EXPECT_LE(first, second(QDateTime::currentDateTime()));
    // Every row of one statement reads the same second.
    const db::Recordset rows = c->open("SELECT GETDATE() FROM (SELECT 1 UNION ALL SELECT 2)", {});
    EXPECT_EQ(rows.rows().at(0).at(0), rows.rows().at(1).at(0));
    // A reading made once for a second is not handed out after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_GT(now(), first);
}

TEST(StandIn, ABadFileIsNamedAndLeavesNothingBuilt) {
    db::SqliteConnection c(":memory:");
    EXPECT_FALSE(db::isStandInBuilt(c));
    auto files = tinyStandIn();
    // The added procedure has a heading but no body, and it stands after the valid files in the
    // list.
    files.push_back(
        {"procedures/Clinical_Area/spBroken.sql", "CREATE PROCEDURE Clinical_Area..spBroken @a varchar(5)"});
    const QString message = errorOf([&] { db::loadStandInFrom(c, files); });
    EXPECT_TRUE(message.startsWith("procedures/Clinical_Area/spBroken.sql: ")) << message.toStdString();
    EXPECT_FALSE(db::isStandInBuilt(c));
    // sqlite_master lists the tables and other objects of the database, so 0 means that nothing
    // created by the failed load is left.
    EXPECT_EQ(c.open("SELECT COUNT(*) FROM sqlite_master", {}).Fields(0).toInt(), 0);
    // The failed load leaves no transaction open, so the connection can be used again.
    EXPECT_EQ(c.TransactionLevel(), 0);
}

TEST(StandIn, EachTestDatabaseIsFreshWithItsFixture) {
    // The column compares without regard to letter case, so deleting A below removes the row
    // stored as a and leaves B.
    const QString fixture = "CREATE TABLE Clinical_Area..tbFixture (Code TEXT COLLATE NOCASE);"
                            "INSERT INTO Clinical_Area..tbFixture VALUES ('a'); INSERT INTO "
                            "Clinical_Area..tbFixture VALUES ('B');";
    auto first = testsupport::freshDb(fixture);
    first->execute("DELETE FROM Clinical_Area..tbFixture WHERE Code = ?", Params{"A"});
    auto second = testsupport::freshDb(fixture);
    EXPECT_EQ(first->open("SELECT COUNT(*) FROM Clinical_Area..tbFixture", {}).Fields(0).toInt(), 1);
    // second was opened after the delete in first and still has both rows, so the two do not share
    // their data.
    EXPECT_EQ(second->open("SELECT COUNT(*) FROM Clinical_Area..tbFixture", {}).Fields(0).toInt(), 2);
    EXPECT_TRUE(db::isStandInBuilt(*second));
}
