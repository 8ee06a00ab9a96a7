// A stand-in file made by an earlier build, opened by this one: brought to the program's form once, with
// its rows, by one workstation however many open it at once, or left exactly as it was.
#include "StandInFixture.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using testsupport::Rows;

namespace {

// The program's stand-in in these tests: charge lines numbered in the order they are written, per-item
// line counts that a trigger keeps (filled by its file under fill/ where it is new), an index, a view, a
// function and a procedure that uses it. The schema's parts are named for the earlier forms below.
const QString LineNumber = QStringLiteral("    LineID INTEGER PRIMARY KEY AUTOINCREMENT,\n");
const QString Note = QStringLiteral(",\n    Note TEXT DEFAULT 'none'");
const QString Lines = "CREATE TABLE Clinical_Area..tbLines (\n" + LineNumber +
                      "    Item TEXT COLLATE NOCASE NOT NULL,\n    Amount NUMERIC" + Note + "\n);\n";
const QString Index =
    QStringLiteral("CREATE INDEX ix_lines_item ON Clinical_Area..tbLines (Item, Amount);\n");
const QString Counts = QStringLiteral(R"(-- How many lines each item has; only the trigger writes it.
CREATE TABLE Clinical_Area..tbItemLines (Item TEXT COLLATE NOCASE PRIMARY KEY, Lines INTEGER NOT NULL);
CREATE TRIGGER tr_lines_count AFTER INSERT ON Clinical_Area..tbLines
BEGIN
    INSERT INTO Clinical_Area..tbItemLines (Item, Lines) VALUES (NEW.Item, 1)
        ON CONFLICT (Item) DO UPDATE SET Lines = Lines + 1;
END;
)");
const QString View = QStringLiteral(
    "CREATE VIEW Clinical_Area..vwLines AS SELECT LineID, Item, Amount FROM Clinical_Area..tbLines;\n");

std::vector<db::StandInFile> program() {
    return {
        {"schema/Clinical_Area.sql", Lines + Index + Counts + View},
        {"fill/Clinical_Area/tbItemLines.sql",
         "INSERT INTO Clinical_Area..tbItemLines (Item, Lines) "
         "SELECT Item, COUNT(*) FROM Clinical_Area..tbLines GROUP BY Item;"},
        {"functions/Clinical_Area/fn_Net.sql",
         "CREATE FUNCTION Clinical_Area..fn_Net (@Amount numeric(18, 2)) "
         "RETURNS numeric(18, 2) AS SELECT @Amount * 0.9;"},
        {"procedures/Clinical_Area/spLines_Total.sql",
         "CREATE PROCEDURE Clinical_Area..spLines_Total AS "
         "SELECT SUM(Clinical_Area.dbo.fn_Net(Amount)) AS Total FROM Clinical_Area..tbLines;"},
    };
}

// The program's files with one text changed, as an earlier build had them.
std::vector<db::StandInFile> changed(std::vector<db::StandInFile> files, const QString& path,
                                     const QString& from, const QString& to) {
    for (db::StandInFile& f : files) {
        if (f.path != path)
            continue;
        EXPECT_TRUE(f.text.contains(from)) << from.toStdString();
        f.text.replace(from, to);
    }
    return files;
}

const QString Schema = QStringLiteral("schema/Clinical_Area.sql");

// The lines as every earlier build wrote them: D, B, A, C and E in that order, then B and E taken out.
const char* const Written = "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('D', 400);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('B', 200);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('A', 100);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('C', 300);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('E', 500);"
                            "DELETE FROM Clinical_Area..tbLines WHERE Item IN ('B', 'E');";

// A file built by a build with these files, holding the lines written by it.
QString olderFile(const QTemporaryDir& dir, const std::vector<db::StandInFile>& files,
                  const QString& rows = Written) {
    const QString path = dir.filePath("hospital.db");
    db::SqliteConnection c(path);
    db::loadStandInFrom(c, files);
    c.execute(rows);
    return path;
}

Rows query(db::Connection& c, const QString& sql) {
    return testsupport::query(c, sql);
}

// The schema as the database shows it: each table's columns (name, type, NOT NULL, default, key) and
// whether it numbers its key itself, every other object's definition.
Rows schemaShown(db::Connection& c) {
    return query(c, R"(
SELECT m.type, m.name,
       CASE WHEN m.type = 'table'
            THEN (SELECT group_concat(p.name || ' ' || p.type || ' ' || p."notnull" || ' ' ||
                                      coalesce(p.dflt_value, '-') || ' ' || p.pk, ', ')
                    FROM pragma_table_info(m.name) p)
                 || CASE WHEN instr(upper(m.sql), 'AUTOINCREMENT') > 0 THEN ' numbered' ELSE '' END
            ELSE m.sql END
  FROM sqlite_master m
 WHERE m.name NOT LIKE 'sqlite%' AND m.name NOT LIKE 'gc%'
 ORDER BY m.type, m.name)");
}

// Everything a user or a later build could see of the file.
Rows everything(db::Connection& c) {
    Rows all = schemaShown(c);
    QStringList queries{"SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name",
                        "SELECT * FROM Clinical_Area..tbLines ORDER BY rowid",
                        "SELECT name, kind, source FROM gc_objects ORDER BY name",
                        "SELECT * FROM gc_standin"};
    if (query(c, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'") == Rows{{"1"}})
        queries << "SELECT * FROM sqlite_sequence ORDER BY name";
    for (const QString& sql : queries) {
        const Rows rows = query(c, sql);
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

} // namespace

// Each earlier form is brought to what a new file of the program has, its lines kept: in place where a
// column is only missing at the end, else by a rebuild that numbers the lines in the order they were
// written and keeps the counter above every number given. A second open finds nothing to do.
TEST(StandInUpdate, AnEarlierFormBecomesTheProgramsWithItsRows) {
    struct Case {
        const char* what;
        std::vector<db::StandInFile> older;
        Rows lines;         // LineID, Item, Amount, Note after the update, by LineID
        QString nextLineId; // the number a line written afterwards takes
        Rows counts;        // the per-item line counts
    };
    const Rows keptNumbers{{"1", "D", "400", "none"}, {"3", "A", "100", "none"}, {"4", "C", "300", "none"}};
    const Rows numberedInWrittenOrder{
        {"1", "D", "400", "none"}, {"2", "A", "100", "none"}, {"3", "C", "300", "none"}};
    // The file's trigger counted B and E when they were written.
    const Rows countedByTheTrigger{{"A", "1"}, {"B", "1"}, {"C", "1"}, {"D", "1"}, {"E", "1"}};
    const Case cases[] = {
        {"the note, added since at the end", changed(program(), Schema, Note, ""), keptNumbers, "6",
         countedByTheTrigger},
        {"the line number, added since at the start", changed(program(), Schema, LineNumber, ""),
         numberedInWrittenOrder, "4", countedByTheTrigger},
        {"the item, required since",
         changed(program(), Schema, "Item TEXT COLLATE NOCASE NOT NULL", "Item TEXT"), keptNumbers, "6",
         countedByTheTrigger},
        {"the line number and the note, added since in one build",
         changed(changed(program(), Schema, LineNumber, ""), Schema, Note, ""), numberedInWrittenOrder, "4",
         countedByTheTrigger},
        {"the per-item counts and their trigger, added since",
         changed(program(), Schema, Counts, ""),
         keptNumbers,
         "6",
         {{"A", "1"}, {"C", "1"}, {"D", "1"}}},
        {"an index and a view of other columns",
         changed(changed(program(), Schema, "(Item, Amount);", "(Item);"), Schema,
                 "SELECT LineID, Item, Amount FROM", "SELECT Item FROM"),
         keptNumbers, "6", countedByTheTrigger},
    };
    QTemporaryDir newDir;
    db::SqliteConnection fresh(newDir.filePath("new.db"));
    db::loadStandInFrom(fresh, program());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        db::SqliteConnection conn(olderFile(dir, c.older));

        EXPECT_TRUE(db::updateStandInFrom(conn, program()));

        EXPECT_EQ(schemaShown(conn), schemaShown(fresh));
        EXPECT_EQ(
            query(conn, "SELECT LineID, Item, Amount, Note FROM Clinical_Area..tbLines ORDER BY LineID"),
            c.lines);
        EXPECT_EQ(query(conn, "SELECT Item, Lines FROM Clinical_Area..tbItemLines ORDER BY Item"), c.counts);
        EXPECT_EQ(query(conn, "SELECT COUNT(*) FROM Clinical_Area..vwLines"), (Rows{{"3"}}));
        const Rows before = everything(conn);
        EXPECT_FALSE(db::updateStandInFrom(conn, program()));
        EXPECT_EQ(everything(conn), before);

        // What is written afterwards is numbered after the lines and counted by the trigger.
        conn.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('A', 50)", db::Params{});
        EXPECT_EQ(query(conn, "SELECT LineID FROM Clinical_Area..tbLines WHERE Amount = 50"),
                  (Rows{{c.nextLineId}}));
        EXPECT_EQ(query(conn, "SELECT Lines FROM Clinical_Area..tbItemLines WHERE Item = 'a'"),
                  (Rows{{"2"}}));
    }
}

// The catalog becomes the program's: an older text of a procedure or function is replaced (and the function
// is the new one at once on the connection that did it and on one opened afterwards), one the program no
// longer carries goes.
TEST(StandInUpdate, TheCatalogHoldsTheProgramsProceduresAndFunctions) {
    std::vector<db::StandInFile> older =
        changed(program(), "functions/Clinical_Area/fn_Net.sql", "@Amount * 0.9", "@Amount * 1.0");
    older = changed(older, "procedures/Clinical_Area/spLines_Total.sql", "AS Total", "AS Sum");
    older.push_back({"procedures/Clinical_Area/spLines_Gone.sql",
                     "CREATE PROCEDURE Clinical_Area..spLines_Gone AS SELECT 1 AS One;"});
    QTemporaryDir dir;
    const QString file = olderFile(dir, older);
    db::SqliteConnection conn(file);
    EXPECT_EQ(conn.exec("Clinical_Area..spLines_Total").Fields("Sum").toDouble(), 800.0);

    ASSERT_TRUE(db::updateStandInFrom(conn, program()));

    db::SqliteConnection fresh(":memory:");
    db::loadStandInFrom(fresh, program());
    const QString catalog = "SELECT name, kind, source FROM gc_objects ORDER BY name";
    EXPECT_EQ(query(conn, catalog), query(fresh, catalog));
    db::SqliteConnection later(file);
    for (db::SqliteConnection* c : {&conn, &later}) {
        SCOPED_TRACE(c == &conn ? "on the connection that brought it up to date"
                                : "on one opened afterwards");
        const db::Recordset total = c->exec("Clinical_Area..spLines_Total");
        EXPECT_EQ(total.Fields("Total").toDouble(), 720.0);
        EXPECT_EQ(errorOf([&] { c->exec("Clinical_Area..spLines_Gone"); }),
                  "Could not find stored procedure 'Clinical_Area..spLines_Gone'.");
    }
}

// A file of this build, a file that holds no stand-in and one whose stand-in differs only in a comment
// or the layout of a definition keep their schema and rows: the last takes the fingerprint alone.
TEST(StandInUpdate, AFileWithNothingToBringIsLeftAlone) {
    struct Case {
        const char* what;
        std::vector<db::StandInFile> built; // none: an empty file
        bool updated;
    };
    const Case cases[] = {
        {"built by this build", program(), false},
        {"no stand-in", {}, false},
        {"a comment and the layout of its definitions",
         changed(changed(program(), Schema, "    Amount NUMERIC", "    Amount   NUMERIC -- in pesos\n"),
                 Schema, "(Item, Amount)", "(Item,\n  Amount)"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = c.built.empty() ? dir.filePath("empty.db") : olderFile(dir, c.built);
        db::SqliteConnection conn(file);
        const Rows schema = query(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
        const Rows lines = c.built.empty() ? Rows{} : query(conn, "SELECT * FROM Clinical_Area..tbLines");

        EXPECT_EQ(db::updateStandInFrom(conn, program()), c.updated);

        EXPECT_EQ(query(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
        if (!c.built.empty())
            EXPECT_EQ(query(conn, "SELECT * FROM Clinical_Area..tbLines"), lines);
        EXPECT_FALSE(db::updateStandInFrom(conn, program()));
    }
}

// A step that fails rolls the whole update back: the file is as it was, the connection usable and out of
// any transaction, and the message says what could not be done.
TEST(StandInUpdate, AFailureLeavesTheFileAsItWasAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<db::StandInFile> older;
        QString rows;
        std::vector<db::StandInFile> now;
        QString message;
    };
    const Case cases[] = {
        {"a line without the item the program requires",
         changed(changed(program(), Schema, "Item TEXT COLLATE NOCASE NOT NULL", "Item TEXT"), Schema,
                 "NEW.Item", "coalesce(NEW.Item, '-')"),
         QString(Written) + "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES (NULL, 1);",
         changed(program(), Schema, "NEW.Item", "coalesce(NEW.Item, '-')"),
         "Clinical_Area.tbLines: NOT NULL constraint failed: Clinical_Area.tbLines.Item"},
        {"a fill that fails", changed(program(), Schema, Counts, ""), Written,
         changed(program(), "fill/Clinical_Area/tbItemLines.sql", "COUNT(*)", "Lines"),
         "fill/Clinical_Area/tbItemLines.sql: no such column: Lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        db::SqliteConnection conn(olderFile(dir, c.older, c.rows));
        const Rows before = everything(conn);

        EXPECT_EQ(errorOf([&] { db::updateStandInFrom(conn, c.now); }),
                  "The database could not be brought up to date with this version of the program: " +
                      c.message);

        EXPECT_EQ(everything(conn), before);
        EXPECT_EQ(conn.TransactionLevel(), 0);
        EXPECT_EQ(query(conn, "PRAGMA legacy_alter_table"), (Rows{{"0"}}));
    }
}

// Workstations opening an old file at once: one brings it up to date, the others wait for the write lock
// as long as their connections wait for any, then find it done. A connection that waits less than the
// lock is held gives up with the database's own words and leaves the file as it was.
TEST(StandInUpdate, WorkstationsOpeningAnOldFileAtOnceBringItUpToDateOnce) {
    QTemporaryDir dir;
    const QString file = olderFile(dir, changed(program(), Schema, LineNumber, ""));

    db::SqliteConnection holder(file); // another workstation's save, holding the write lock meanwhile
    holder.BeginTrans();
    {
        db::SqliteConnection impatient(file);
        impatient.setCommandTimeout(1);
        const Rows before = everything(impatient);
        EXPECT_EQ(
            errorOf([&] { db::updateStandInFrom(impatient, program()); }),
            "The database could not be brought up to date with this version of the program: database is "
            "locked");
        EXPECT_EQ(everything(impatient), before);
    }

    constexpr int Workstations = 4;
    std::atomic<int> updated = 0;
    std::vector<QString> failures(Workstations);
    std::vector<std::thread> threads;
    for (int k = 0; k < Workstations; ++k) {
        threads.emplace_back([&, k] {
            try {
                db::SqliteConnection c(file);
                if (db::updateStandInFrom(c, program()))
                    ++updated;
            } catch (const db::Error& e) {
                failures[static_cast<size_t>(k)] = e.Description;
            }
        });
    }
    // Long enough for every workstation to come to the lock; any that had not would still find the work done.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    holder.CommitTrans();
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(updated.load(), 1);
    EXPECT_EQ(failures, std::vector<QString>(Workstations));
    db::SqliteConnection after(file);
    EXPECT_EQ(query(after, "SELECT LineID, Item FROM Clinical_Area..tbLines ORDER BY LineID"),
              (Rows{{"1", "D"}, {"2", "A"}, {"3", "C"}}));
    EXPECT_FALSE(db::updateStandInFrom(after, program()));
}
