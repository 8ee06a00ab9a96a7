// A stand-in file made by an earlier build, opened by this one: brought to the program's form once, with
// its rows, by one workstation however many open it at once, or left exactly as it was.
#include "StandInFixture.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"
#include "platform/db/StandInVersions.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QSet>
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

// The versions of the stand-in in these tests: the files' earlier one, the program's and a later one.
constexpr db::StandInVersion Earlier{1, 1}, Current{2, 1}, Later{3, 1};

// The program (of the current version, carrying these files) signs in to a file.
bool signIn(db::Connection& c, const std::vector<db::StandInFile>& files = program(),
            const db::StandInWatch& watch = {}) {
    return db::updateStandInFrom(c, files, Current, watch);
}

// The lines as every earlier build wrote them: D, B, A, C and E in that order, then B and E taken out.
const char* const Written = "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('D', 400);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('B', 200);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('A', 100);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('C', 300);"
                            "INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('E', 500);"
                            "DELETE FROM Clinical_Area..tbLines WHERE Item IN ('B', 'E');";

// A file built by a build with these files, holding the lines written by it.
QString olderFile(const QTemporaryDir& dir, const std::vector<db::StandInFile>& files,
                  const QString& rows = Written, db::StandInVersion version = Earlier) {
    const QString path = dir.filePath("hospital.db");
    db::SqliteConnection c(path);
    db::loadStandInFrom(c, files, version);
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
    db::loadStandInFrom(fresh, program(), Current);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        db::SqliteConnection conn(olderFile(dir, c.older));

        EXPECT_TRUE(signIn(conn));

        EXPECT_EQ(schemaShown(conn), schemaShown(fresh));
        EXPECT_EQ(
            query(conn, "SELECT LineID, Item, Amount, Note FROM Clinical_Area..tbLines ORDER BY LineID"),
            c.lines);
        EXPECT_EQ(query(conn, "SELECT Item, Lines FROM Clinical_Area..tbItemLines ORDER BY Item"), c.counts);
        EXPECT_EQ(query(conn, "SELECT COUNT(*) FROM Clinical_Area..vwLines"), (Rows{{"3"}}));
        const Rows before = everything(conn);
        EXPECT_FALSE(signIn(conn));
        EXPECT_EQ(everything(conn), before);

        // What is written afterwards is numbered after the lines and counted by the trigger.
        conn.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('A', 50)", db::Params{});
        EXPECT_EQ(query(conn, "SELECT LineID FROM Clinical_Area..tbLines WHERE Amount = 50"),
                  (Rows{{c.nextLineId}}));
        EXPECT_EQ(query(conn, "SELECT Lines FROM Clinical_Area..tbItemLines WHERE Item = 'a'"),
                  (Rows{{"2"}}));
    }
}

// The catalog gets the program's procedures and functions: an older text is replaced (and the function is
// the new one at once on the connection that did it and on one opened afterwards); one the program does not
// carry (the hospital's own, or one an earlier version left) stays as it was.
TEST(StandInUpdate, TheCatalogHoldsTheProgramsProceduresAndFunctions) {
    std::vector<db::StandInFile> older =
        changed(program(), "functions/Clinical_Area/fn_Net.sql", "@Amount * 0.9", "@Amount * 1.0");
    older = changed(older, "procedures/Clinical_Area/spLines_Total.sql", "AS Total", "AS Sum");
    older.push_back({"procedures/Clinical_Area/spLines_Own.sql",
                     "CREATE PROCEDURE Clinical_Area..spLines_Own AS SELECT 1 AS One;"});
    QTemporaryDir dir;
    const QString file = olderFile(dir, older);
    db::SqliteConnection conn(file);
    EXPECT_EQ(conn.exec("Clinical_Area..spLines_Total").Fields("Sum").toDouble(), 800.0);

    ASSERT_TRUE(signIn(conn));

    db::SqliteConnection fresh(":memory:");
    std::vector<db::StandInFile> expected = program();
    expected.push_back(older.back());
    db::loadStandInFrom(fresh, expected, Current);
    const QString catalog = "SELECT name, kind, source FROM gc_objects ORDER BY name";
    EXPECT_EQ(query(conn, catalog), query(fresh, catalog));
    db::SqliteConnection later(file);
    for (db::SqliteConnection* c : {&conn, &later}) {
        SCOPED_TRACE(c == &conn ? "on the connection that brought it up to date"
                                : "on one opened afterwards");
        const db::Recordset total = c->exec("Clinical_Area..spLines_Total");
        EXPECT_EQ(total.Fields("Total").toDouble(), 720.0);
        EXPECT_EQ(c->exec("Clinical_Area..spLines_Own").Fields("One").toInt(), 1);
    }
}

// A file of this build, a file that holds no stand-in and an earlier one whose stand-in differs only in a
// comment or the layout of a definition keep their schema and rows: the last takes the version alone.
TEST(StandInUpdate, AFileWithNothingToBringIsLeftAlone) {
    struct Case {
        const char* what;
        std::vector<db::StandInFile> built; // none: an empty file
        db::StandInVersion version;
        bool updated;
    };
    const Case cases[] = {
        {"built by this build", program(), Current, false},
        {"no stand-in", {}, Earlier, false},
        {"a comment and the layout of its definitions",
         changed(changed(program(), Schema, "    Amount NUMERIC", "    Amount   NUMERIC -- in pesos\n"),
                 Schema, "(Item, Amount)", "(Item,\n  Amount)"),
         Earlier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file =
            c.built.empty() ? dir.filePath("empty.db") : olderFile(dir, c.built, Written, c.version);
        db::SqliteConnection conn(file);
        const Rows schema = query(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
        const Rows lines = c.built.empty() ? Rows{} : query(conn, "SELECT * FROM Clinical_Area..tbLines");

        EXPECT_EQ(signIn(conn), c.updated);

        EXPECT_EQ(query(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY name"), schema);
        if (!c.built.empty()) {
            EXPECT_EQ(query(conn, "SELECT * FROM Clinical_Area..tbLines"), lines);
        }
        EXPECT_FALSE(signIn(conn));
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
        std::function<void(db::Connection&)> before = {}; // done on the connection first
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
        {"a full disk", changed(program(), Schema, LineNumber, ""), Written, program(),
         "Clinical_Area.tbLines: database or disk is full",
         [](db::Connection& c) { // the file may not grow
             const QString pages = query(c, "PRAGMA page_count").front().front();
             query(c, "PRAGMA max_page_count = " + pages);
         }},
        {"a table in the way", changed(program(), Schema, Index, ""),
         QString(Written) + "CREATE TABLE ix_lines_item (Note TEXT);", program(),
         "ix_lines_item: a table of that name is in the way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        db::SqliteConnection conn(olderFile(dir, c.older, c.rows));
        if (c.before)
            c.before(conn);
        const Rows before = everything(conn);

        EXPECT_EQ(errorOf([&] { signIn(conn, c.now); }),
                  "The database could not be brought up to date with this version of the program: " +
                      c.message);

        EXPECT_EQ(everything(conn), before);
        EXPECT_EQ(conn.TransactionLevel(), 0);
        EXPECT_EQ(query(conn, "PRAGMA legacy_alter_table"), (Rows{{"0"}}));
    }
}

// Whoever watches an update hears which table or object each step is about and how far the whole is: a
// rebuilt table's rows counted as they are copied, a part at a time, the whole done at the end.
TEST(StandInUpdate, TheWatcherHearsWhichTableAndHowFar) {
    QTemporaryDir dir;
    const QString file = olderFile(
        dir, changed(program(), Schema, LineNumber, ""),
        QString(Written) + "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 120000) "
                           "INSERT INTO Clinical_Area..tbLines (Item, Amount) SELECT 'X', k FROM n;");
    db::SqliteConnection conn(file);
    QStringList steps;
    std::vector<db::StandInProgress> heard;
    ASSERT_TRUE(signIn(conn, program(), [&](const db::StandInProgress& p) {
        heard.push_back(p);
        if (steps.isEmpty() || steps.back() != p.step)
            steps << p.step;
    }));

    // How many counts come between the first and the last depends on how fast the rows are copied (the
    // watcher hears at most one every few hundredths of a second): they only grow, and are set aside.
    const QRegularExpression between("^Clinical_Area\\.tbLines: copying its rows, ([0-9,]+) of 120,003$");
    long long counted = 0;
    steps.removeIf([&](const QString& step) {
        const QRegularExpressionMatch m = between.match(step);
        if (!m.hasMatch())
            return false;
        const long long n = QString(m.captured(1)).remove(',').toLongLong();
        EXPECT_GE(n, counted) << step.toStdString();
        counted = n;
        return n > 0 && n < 120003;
    });
    EXPECT_EQ(steps, (QStringList{"Clinical_Area.tbLines: copying its rows, 0 of 120,003",
                                  "Clinical_Area.tbLines: copying its rows, 120,003 of 120,003",
                                  "Clinical_Area.tbLines: making the index ix_lines_item",
                                  "Clinical_Area.tbLines: making the trigger tr_lines_count",
                                  "Storing the procedures and functions",
                                  "Writing the changes to the database file"}))
        << steps.join('\n').toStdString();
    for (size_t k = 1; k < heard.size(); ++k)
        EXPECT_LE(heard[k - 1].done, heard[k].done);
    EXPECT_FALSE(heard.back().waiting);
    EXPECT_EQ(heard.back().done, heard.back().total);
}

// Workstations opening an old file at once, while another workstation holds the write lock for longer than
// their connections wait for any: each says that it waits, waits as long as the lock is held, and one brings
// the file up to date while the others find it done.
TEST(StandInUpdate, WorkstationsOpeningAnOldFileAtOnceBringItUpToDateOnce) {
    for (const int workstations : {4, 16}) {
        SCOPED_TRACE(workstations);
        QTemporaryDir dir;
        const QString file = olderFile(dir, changed(program(), Schema, LineNumber, ""));
        db::SqliteConnection holder(file); // another workstation's save, or its update
        holder.BeginTrans();

        std::atomic<int> updated = 0, saidTheyWait = 0;
        std::vector<QString> failures(static_cast<size_t>(workstations));
        std::vector<std::thread> threads;
        for (int k = 0; k < workstations; ++k) {
            threads.emplace_back([&, k] {
                try {
                    db::SqliteConnection c(file);
                    c.setCommandTimeout(1);
                    bool waiting = false;
                    if (signIn(c, program(), [&](const db::StandInProgress& p) { waiting |= p.waiting; }))
                        ++updated;
                    saidTheyWait += waiting;
                    EXPECT_EQ(c.CommandTimeout(), 1);
                } catch (const db::Error& e) {
                    failures[static_cast<size_t>(k)] = e.Description;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        holder.CommitTrans();
        for (std::thread& t : threads)
            t.join();

        EXPECT_EQ(updated.load(), 1);
        EXPECT_EQ(saidTheyWait.load(), workstations);
        EXPECT_EQ(failures, std::vector<QString>(static_cast<size_t>(workstations)));
        db::SqliteConnection after(file);
        EXPECT_EQ(query(after, "SELECT LineID, Item FROM Clinical_Area..tbLines ORDER BY LineID"),
                  (Rows{{"1", "D"}, {"2", "A"}, {"3", "C"}}));
        EXPECT_FALSE(signIn(after));
    }
}

namespace {

// A later build's stand-in: a column of the lines, an index on it, per-ward line counts that a trigger keeps
// (filled by its file under fill/ where it is new), its own text of the program's procedure and a procedure
// of its own.
std::vector<db::StandInFile> laterProgram() {
    std::vector<db::StandInFile> files = changed(program(), Schema, Note, Note + ",\n    Ward TEXT");
    files =
        changed(files, Schema, View, View + R"(CREATE INDEX ix_lines_ward ON Clinical_Area..tbLines (Ward);
CREATE TABLE Clinical_Area..tbWardLines (Ward TEXT PRIMARY KEY, Lines INTEGER NOT NULL);
CREATE TRIGGER tr_lines_ward AFTER INSERT ON Clinical_Area..tbLines
BEGIN
    INSERT INTO Clinical_Area..tbWardLines (Ward, Lines) VALUES (coalesce(NEW.Ward, '-'), 1)
        ON CONFLICT (Ward) DO UPDATE SET Lines = Lines + 1;
END;
)");
    files = changed(files, "procedures/Clinical_Area/spLines_Total.sql", "AS Total",
                    "AS Total, COUNT(*) AS Lines");
    files.push_back(
        {"fill/Clinical_Area/tbWardLines.sql",
         "INSERT INTO Clinical_Area..tbWardLines (Ward, Lines) "
         "SELECT coalesce(Ward, '-'), COUNT(*) FROM Clinical_Area..tbLines GROUP BY coalesce(Ward, '-');"});
    files.push_back({"procedures/Clinical_Area/spLines_ByWard.sql",
                     "CREATE PROCEDURE Clinical_Area..spLines_ByWard AS "
                     "SELECT Ward, Lines FROM Clinical_Area..tbWardLines ORDER BY Ward;"});
    return files;
}

// Whether the later build's per-ward counts hold every line.
Rows countsAndLines(db::Connection& c) {
    return query(c, "SELECT (SELECT SUM(Lines) FROM Clinical_Area..tbWardLines), "
                    "(SELECT COUNT(*) FROM Clinical_Area..tbLines)");
}

} // namespace

// Builds of different stand-ins signing in to one file in turn never take it backwards: a file a later build
// brought forward is left as it is by the program, which works in it (a line it saves is counted by the
// later build's trigger), and the later build finds everything of its own when it signs in again. A file
// that needs a later program is refused with the versions named, and left as it was.
TEST(StandInUpdate, AFileOfALaterVersionIsLeftAsItIs) {
    QTemporaryDir dir;
    const QString file = olderFile(dir, program());
    db::SqliteConnection later(file);
    ASSERT_TRUE(db::updateStandInFrom(later, laterProgram(), Later));
    const Rows asTheLaterBuildLeftIt = everything(later);

    db::SqliteConnection conn(file);
    EXPECT_FALSE(signIn(conn));
    EXPECT_EQ(everything(conn), asTheLaterBuildLeftIt);
    conn.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('F', 600)", db::Params{});
    EXPECT_EQ(conn.exec("Clinical_Area..spLines_Total").Fields("Total").toDouble(), 1260.0);

    EXPECT_FALSE(db::updateStandInFrom(later, laterProgram(), Later));
    EXPECT_EQ(countsAndLines(later), (Rows{{"4", "4"}}));
    const db::Recordset total = later.exec("Clinical_Area..spLines_Total");
    EXPECT_EQ(total.Fields("Lines").toInt(), 4);
    EXPECT_EQ(later.exec("Clinical_Area..spLines_ByWard").Fields("Lines").toInt(), 4);

    const db::StandInVersion needsItself{Later.number, Later.number};
    ASSERT_TRUE(
        db::updateStandInFrom(later, changed(laterProgram(), Schema, "(Ward)", "(Ward, Item)"), needsItself));
    const Rows before = everything(conn);
    EXPECT_EQ(errorOf([&] { signIn(conn); }),
              "This database was brought up to date by a newer version of the program, and this one cannot "
              "work in it: the database is of version 3 and needs a program of version 3 or later; this "
              "program is of version 2. Please sign in with the newer program.");
    EXPECT_EQ(everything(conn), before);
}

// A table kept by triggers is right after any sequence of sign-ins: when a build before versions took a
// later build's file back (it dropped the later build's trigger, a line was saved uncounted and it wrote its
// own stand-in's fingerprint), the later build brings it forward again and fills the counts afresh because
// their trigger is made anew.
TEST(StandInUpdate, ATriggerMadeAnewFillsItsTableAfresh) {
    QTemporaryDir dir;
    const QString file = olderFile(dir, program());
    db::SqliteConnection later(file);
    ASSERT_TRUE(db::updateStandInFrom(later, laterProgram(), Later));
    {
        db::SqliteConnection before(file);
        before.execute("DROP TRIGGER tr_lines_ward", db::Params{});
        before.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('F', 600)", db::Params{});
        before.execute("UPDATE gc_standin SET fingerprint = ?",
                       db::Params{db::standInFingerprint(program())});
        EXPECT_EQ(countsAndLines(before), (Rows{{"3", "4"}}));
    }

    EXPECT_TRUE(db::updateStandInFrom(later, laterProgram(), Later));

    EXPECT_EQ(countsAndLines(later), (Rows{{"4", "4"}}));
    later.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount, Ward) VALUES ('G', 700, 'ICU')",
                  db::Params{});
    EXPECT_EQ(query(later, "SELECT Ward, Lines FROM Clinical_Area..tbWardLines ORDER BY Ward"),
              (Rows{{"-", "4"}, {"ICU", "1"}}));
}

// What the program does not carry outlives an update, whether its table is altered in place or rebuilt: the
// hospital's own column with its values, its index, its trigger and the table the trigger writes, and its
// procedure.
TEST(StandInUpdate, WhatTheProgramDoesNotCarryOutlivesAnUpdate) {
    const char* const hospitals = R"(
ALTER TABLE Clinical_Area..tbLines ADD COLUMN Ward TEXT DEFAULT 'GEN';
UPDATE Clinical_Area..tbLines SET Ward = 'ICU' WHERE Item = 'A';
CREATE INDEX ix_hospital_ward ON Clinical_Area..tbLines (Ward, Item);
CREATE TABLE Clinical_Area..tbHospitalAudit (Item TEXT, Ward TEXT);
CREATE TRIGGER tr_hospital_audit AFTER INSERT ON Clinical_Area..tbLines
BEGIN
    INSERT INTO Clinical_Area..tbHospitalAudit (Item, Ward) VALUES (NEW.Item, NEW.Ward);
END;
)";
    struct Case {
        const char* what;
        std::vector<db::StandInFile> older;
    };
    const Case cases[] = {
        {"the note added in place", changed(program(), Schema, Note, "")},
        {"the table rebuilt for its line number", changed(program(), Schema, LineNumber, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = olderFile(dir, c.older);
        db::SqliteConnection conn(file);
        conn.execute(hospitals, db::Params{});
        conn.storeObject(
            db::ProcedureDef::parse("CREATE PROCEDURE Clinical_Area..spHospital_Wards AS "
                                    "SELECT Ward, COUNT(*) AS Lines FROM Clinical_Area..tbLines "
                                    "GROUP BY Ward ORDER BY Ward;"),
            "CREATE PROCEDURE Clinical_Area..spHospital_Wards AS "
            "SELECT Ward, COUNT(*) AS Lines FROM Clinical_Area..tbLines GROUP BY Ward ORDER BY Ward;");
        const QString hospitalsObjects =
            "SELECT type, name, sql FROM sqlite_master WHERE name LIKE '%hospital%' "
            "ORDER BY name";
        const Rows objects = query(conn, hospitalsObjects);
        ASSERT_EQ(objects.size(), 3u);

        ASSERT_TRUE(signIn(conn));

        EXPECT_EQ(query(conn, hospitalsObjects), objects);
        EXPECT_EQ(query(conn, "SELECT Item, Ward FROM Clinical_Area..tbLines ORDER BY LineID"),
                  (Rows{{"D", "GEN"}, {"A", "ICU"}, {"C", "GEN"}}));
        conn.execute("INSERT INTO Clinical_Area..tbLines (Item, Amount) VALUES ('F', 600)", db::Params{});
        EXPECT_EQ(query(conn, "SELECT Item, Ward FROM Clinical_Area..tbHospitalAudit"), (Rows{{"F", "GEN"}}));
        EXPECT_EQ(query(conn, "SELECT Note FROM Clinical_Area..tbLines WHERE Item = 'F'"), (Rows{{"none"}}));
        const db::Recordset wards = conn.exec("Clinical_Area..spHospital_Wards");
        EXPECT_EQ(wards.Fields("Lines").toInt(), 3);
        EXPECT_EQ(query(conn, "EXPLAIN QUERY PLAN SELECT Item FROM Clinical_Area..tbLines WHERE Ward = 'ICU'")
                      .front()
                      .back()
                      .contains("ix_hospital_ward"),
                  true);
    }
}

// The stand-in whose reversals name their lines is the earliest a program may work in: a program of the
// version before it, which pairs reversals with lines by equal fields, refuses a file of this one, naming the
// versions, and leaves it as it was; a program of that stand-in or later works in it.
TEST(StandInVersions, AProgramOfTheVersionBeforeRefusesAFileOfThisOne) {
    QTemporaryDir dir;
    const QString file = dir.filePath("hospital.sqlite");
    {
        db::SqliteConnection made(file);
        db::loadStandIn(made);
    }
    const db::StandInRelease& last = std::end(db::StandInReleases)[-1];
    const db::StandInRelease* earliest = std::begin(db::StandInReleases);
    while (earliest->version != last.needs)
        ++earliest;
    const db::StandInRelease& before = earliest[-1];
    db::SqliteConnection conn(file);
    const Rows record = testsupport::query(conn, "SELECT version, needs, fingerprint FROM gc_standin");
    EXPECT_EQ(errorOf([&] {
                  db::updateStandInFrom(conn, db::standInFiles(), db::StandInVersion{before.version, before.needs});
              }),
              QStringLiteral("This database was brought up to date by a newer version of the program, and this "
                             "one cannot work in it: the database is of version %1 and needs a program of "
                             "version %2 or later; this program is of version %3. Please sign in with the newer "
                             "program.")
                  .arg(last.version)
                  .arg(last.needs)
                  .arg(before.version));
    EXPECT_EQ(testsupport::query(conn, "SELECT version, needs, fingerprint FROM gc_standin"), record);
    for (const db::StandInRelease* r = earliest; r != &last; ++r) {
        SCOPED_TRACE(r->version);
        EXPECT_EQ(errorOf([&] {
                      db::updateStandInFrom(conn, db::standInFiles(), db::StandInVersion{r->version, r->needs});
                  }),
                  "<no error>");
        EXPECT_EQ(testsupport::query(conn, "SELECT version, needs, fingerprint FROM gc_standin"), record);
    }
}

// The stand-in the program carries is the last version recorded, by its fingerprint: a change to a file
// under db/ without a new line fails here and says which line to add. The numbers only grow, one stand-in
// to a number, and no version needs a program later than itself.
TEST(StandInVersions, TheLastLineIsTheStandInTheProgramCarries) {
    const QString fingerprint = db::standInFingerprint(db::standInFiles());
    const db::StandInRelease& last = std::end(db::StandInReleases)[-1];
    EXPECT_EQ(QString::fromLatin1(last.fingerprint), fingerprint)
        << "The stand-in under db/ has changed: add the line\n    {" << last.version + 1 << ", \""
        << fingerprint.toStdString() << "\", " << last.needs << "},\nto src/platform/db/StandInVersions.h";
    EXPECT_EQ(db::programStandInVersion().number, last.version);
    QSet<QString> fingerprints;
    int previous = 0, previousNeeds = 0;
    for (const db::StandInRelease& r : db::StandInReleases) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(r.version, previous + 1);
        EXPECT_TRUE(previousNeeds <= r.needs && r.needs <= r.version);
        EXPECT_FALSE(fingerprints.contains(QString::fromLatin1(r.fingerprint)));
        fingerprints.insert(QString::fromLatin1(r.fingerprint));
        previous = r.version;
        previousNeeds = r.needs;
    }
}
