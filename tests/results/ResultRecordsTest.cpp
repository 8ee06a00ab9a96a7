/*
 * Saves ear-care results into a test hospital database and checks what that leaves in the master,
 * cash assessment and result tables. A test usually builds a transaction with rowOf and passes it
 * to a save helper, which gives SaveResult a callback that writes the detail row. Queries, the
 * lists and a RecordingConnection then show what happened. The refusal tests compare the tables
 * before and after the db::Error. Tests with two workstations leave the shared fixture aside and
 * open several connections on one temporary database file. The expected numbers rest on the seeded
 * rows, which make 6 the next result number.
 */
#include "results/EarCareResult.h"
#include "results/ResultList.h"
#include "results/ResultRecords.h"
#include "results/ResultsFixture.h"
#include "support/RecordingConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using testsupport::query;
using testsupport::Rows;

namespace {

// RefNum, HospNum, IdNum and ItemID stay empty here, for the caller to copy from its transaction.
// The ear values alternate 1 and 0, so swapping a first with a second value would show in the
// recorded parameters. The apostrophe in Comments has to reach the table unchanged.
results::EarCareDetail ears(const QString& reader = "D01") {
    results::EarCareDetail d;
    d.ReaderID = reader;
    d.AudiometristID = "A1";
    d.FirstRightEar = "1";
    d.SecondRightEar = "0";
    d.FirstLeftEar = "1";
    d.SecondLeftEar = "0";
    d.Comments = "PASSED. Mother's consent on file.";
    return d;
}

// The transaction of a listed row, as a window holds it after the dispatch and its header.
results::ResultTransaction rowOf(const QString& resultID, const QString& ref, const QString& hosp,
                                 const QString& id, const QString& revenue, const QString& item,
                                 const QString& amount, const QString& type) {
    results::ResultTransaction t;
    t.ResultID = resultID;
    // The two trailing blanks make the reference differ from the stored one. The tests expect
    // plain "G10C" in the recorded parameters and in the tables, so a save that stopped trimming
    // would be noticed.
    t.RefNum = ref + "  ";
    t.HospNum = hosp;
    t.IdNum = id;
    t.ItemID = item;
    t.Amount = amount;
    t.PatientType = type;
    // Type "I" is given a room; for the other types the field stays empty.
    t.Room = type == "I" ? "R201" : "";
    t.ReaderID = "D01";
    t.RevenueID = revenue;
    t.UserID = "E100";
    return t;
}

// Holds one open database per test. The helpers cover the three steps of a case: save writes a
// result, refs shows how the lists moved, and snapshot shows whether the tables changed.
class ResultRecords : public ::testing::Test {
  protected:
    void SetUp() override { c = restest::openHospital(); }
    void TearDown() override { coretest::closeEverything(); }

    // Copies the identifying fields from the transaction, so that detail and master row name the
    // same charge, and returns the number SaveResult settled on. The connection is a parameter so
    // that a test can put a RecordingConnection in front of c. The callback may hold d by
    // reference because SaveResult has returned before d goes out of scope.
    QString save(db::Connection& conn, const results::ResultTransaction& t) {
        results::EarCareDetail d = ears();
        d.RefNum = t.RefNum;
        d.HospNum = t.HospNum;
        d.IdNum = t.IdNum;
        d.ItemID = t.ItemID;
        return results::SaveResult(conn, t, results::FirstResultID::Zero,
                                   [&d](db::Connection& cn, const QString& id) { results::SaveEarCareDetail(cn, id, d); });
    }
    // Gives one "reference/number" text per listed row. A row still awaiting its result has no
    // number and ends in the slash, such as "G11C/" in Entry mode, while a written one reads
    // "G08C/4" in Inquiry mode.
    QStringList refs(const QString& mode) {
        results::ListFilter f;
        f.Mode = mode;
        f.EmployeeCode = "E100";
        f.MasterTable = "Clinical_Area..tbGenericMaster";
        QStringList out;
        for (const QStringList& r : results::LoadList(*c, f))
            out << r[results::colRefNum] + "/" + r[results::colResultID];
        // Sorting keeps the expectations independent of the order in which the list returns its
        // rows.
        out.sort();
        return out;
    }
    // The listed rows' references and result numbers, sorted.
    // What a save may touch, to compare before and after.
    Rows snapshot() {
        // Rows of three queries with different columns go into one sequence, which is useful just
        // for comparing with another snapshot. A column that a save newly writes has to be added
        // here before a refusal test can notice it changing.
        Rows all = query(*c, "SELECT RefNum, RevenueID, ItemID, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster "
                             "ORDER BY RefNum, ItemID");
        for (const auto& r : query(*c, "SELECT ResultID, RefNum, Comments FROM Clinical_Area..tbGenericOAEResults"))
            all.push_back(r);
        for (const auto& r : query(*c, "SELECT RefNum, GCResultID FROM Billing..tbCashAssessment ORDER BY RefNum"))
            all.push_back(r);
        return all;
    }
    // The recorders are built on *c, so what is saved through them can be queried directly on c.
    std::shared_ptr<db::Connection> c;
};

} // namespace

// While numbers exist, both starting values give the same answer: the highest listed number is 5,
// so the next is 6.
TEST_F(ResultRecords, NextResultNumberStartsAtTheWindowsFirstNumber) {
    EXPECT_EQ(results::GetNextResultID(*c, results::FirstResultID::One), "6");
    EXPECT_EQ(results::GetNextResultID(*c, results::FirstResultID::Zero), "6");
    // With the numbers cleared there is nothing to count on from, and the enum value alone decides
    // between 1 and 0.
    c->execute("UPDATE Clinical_Area..tbGenericMaster SET ResultID = NULL");
    EXPECT_EQ(results::GetNextResultID(*c, results::FirstResultID::One), "1");
    EXPECT_EQ(results::GetNextResultID(*c, results::FirstResultID::Zero), "0");
}

TEST_F(ResultRecords, PatientHeaderOfTheSelectedPatient) {
    const results::PatientHeader h = results::ReadPatientHeader(*c, {"H1", "5001", "AQUINO, BEA", "I"});
    EXPECT_TRUE(h.Found);
    // Gathering the boxes in one list lets a single comparison cover them; the order must match
    // the expected list below.
    const QStringList shown = {h.IdNum, h.HospNum, h.InOut, h.LastName, h.FirstName, h.MiddleName, h.Sex,
                               h.Status, h.Dob, h.Age, h.Room, h.CompanyName, h.DateAdmitted, h.Address};
    EXPECT_EQ(shown, (QStringList{"5001", "H1", "I", "AQUINO", "BEA", "CORTEZ", "F", "MARRIED", "02/14/1980", "46",
                                  "R201", "ACME HEALTH", "12/01/2026", "SAN ROQUE"}));
    EXPECT_EQ(h.RoomClassID, "B");

    // A cash patient without a birth date: the date box stays empty.
    const results::PatientHeader cash = results::ReadPatientHeader(*c, {"H3", "7001B", "CRUZ", "C"});
    EXPECT_TRUE(cash.Found);
    EXPECT_EQ(cash.Dob, "");

    // No row: only the three boxes of the selected patient are filled.
    const results::PatientHeader none = results::ReadPatientHeader(*c, {"H9", "9999", "NOBODY", "I"});
    EXPECT_FALSE(none.Found);
    // LastName stays empty although "NOBODY" was handed in, so the name of the selection is not
    // copied into a header that was not found.
    EXPECT_EQ((QStringList{none.IdNum, none.HospNum, none.InOut, none.LastName}),
              (QStringList{"9999", "H9", "I", ""}));
}

// The charge already has a master row, so the save writes the detail and then updates that row. No
// insertion may appear among the recorded procedures.
TEST_F(ResultRecords, NewResultOfAChargeNumbersItsMasterRow) {
    testsupport::RecordingConnection rec(*c);
    EXPECT_EQ(save(rec, rowOf("NEW", "G10C", "H1", "5001", "HC", "846", "900", "I")), "6");
    EXPECT_EQ(rec.procedures(),
              (QStringList{"clinical_area..sp_Save_tbOAEREsults", "Clinical_Area..spGeneric_UpdateMaster"}));
    EXPECT_EQ(rec.values("clinical_area..sp_Save_tbOAEREsults"),
              (QStringList{"6", "G10C", "H1", "5001", "846", "D01", "A1", "1", "0", "1", "0",
                           "PASSED. Mother's consent on file."}));
    // The master row is addressed by reference, patient number, revenue code and item, and
    // receives the new number as the last value.
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_UpdateMaster"), (QStringList{"G10C", "5001", "HC", "846", "6"}));
    EXPECT_EQ(query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G10C'"),
              (Rows{{"6", "W"}}));
    EXPECT_EQ(query(*c, "SELECT RefNum, Comments FROM Clinical_Area..tbGenericOAEResults WHERE ResultID = 6"),
              (Rows{{"G10C", "PASSED. Mother's consent on file."}}));
    // G10C has left the Entry list and appears in the Inquiry list below with its number. The
    // other two rows still await theirs.
    EXPECT_EQ(refs("Entry"), (QStringList{"G11C/", "GC500/"}));
    EXPECT_EQ(refs("Inquiry"), (QStringList{"G08C/4", "G09C/5", "G10C/6"}));
}

// A cash assessment has no master row before its result is saved. The save therefore inserts one
// between writing the detail and the update that numbers it.
TEST_F(ResultRecords, NewResultOfACashAssessmentGetsAMasterRowOfItsOwn) {
    testsupport::RecordingConnection rec(*c);
    // The amount is passed with blanks around it and is expected as "700.5" in both the parameters
    // and the table.
    EXPECT_EQ(save(rec, rowOf("NEW", "GC500", "H3", "7001B", "HC", "847", " 700.5 ", "C")), "6");
    EXPECT_EQ(rec.procedures(),
              (QStringList{"clinical_area..sp_Save_tbOAEREsults", "Clinical_Area..spGeneric_MasterInsertion",
                           "Clinical_Area..spGeneric_UpdateMaster"}));
    const QStringList inserted = rec.values("Clinical_Area..spGeneric_MasterInsertion");
    // The checks below index into the list, so a wrong count has to stop the test here rather than
    // read past the end.
    ASSERT_EQ(inserted.size(), 13);
    EXPECT_EQ(inserted.mid(0, 5), (QStringList{"H3", "7001B", "847", "700.5", "1"}));
    // The time of the save differs on each run, so the test checks that the text parses in this
    // format and compares no value.
    EXPECT_TRUE(QDateTime::fromString(inserted[5], "MM/dd/yyyy hh:mm:ss AP").isValid()) << inserted[5].toStdString();
    EXPECT_EQ(inserted.mid(6), (QStringList{"HC", "W", "E100", "C", "", "D01", "GC500"}));
    EXPECT_EQ(query(*c, "SELECT HospNum, IdNum, Quantity, Amount, ResultID, RecordStatus, DoctorID "
                        "FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'GC500'"),
              (Rows{{"H3", "7001B", "1", "700.5", "6", "W", "D01"}}));
    // The assessment takes the same number as its master row, 6. GC503 held its 3 before the save
    // and must keep it.
    EXPECT_EQ(query(*c, "SELECT RefNum, GCResultID FROM Billing..tbCashAssessment WHERE GCResultID IS NOT NULL "
                        "ORDER BY RefNum"),
              (Rows{{"GC500", "6"}, {"GC503", "3"}}));
    EXPECT_EQ(refs("Entry"), (QStringList{"G10C/", "G11C/"}));
    EXPECT_EQ(refs("Inquiry"), (QStringList{"G08C/4", "G09C/5", "GC500/6"}));
}

TEST_F(ResultRecords, AnEEGRowIsRecordedUnderItsOwnCode) {
    testsupport::RecordingConnection rec(*c);
    save(rec, rowOf("NEW", "G11C", "H2", "6001B", "EG", "601", "3500", "O"));
    // The third value is the row's own revenue code, EG, although the detail goes through the
    // ear-care callback.
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_UpdateMaster"), (QStringList{"G11C", "6001B", "EG", "601", "6"}));
    EXPECT_EQ(refs("Entry"), (QStringList{"G10C/", "GC500/"}));
    // The next save draws a new number: the EEG charge holds 6.
    EXPECT_EQ(results::GetNextResultID(*c, results::FirstResultID::Zero), "7");
}

// A transaction that already carries a number is a rewrite: the detail is saved under that number,
// no new one is drawn and the master table is left alone.
TEST_F(ResultRecords, AWrittenResultKeepsItsNumberAndTouchesNoMasterRow) {
    // Gives number 4 an existing detail row. The last query expects a single row with the new
    // comment, so the save has to replace the old row and not add a second.
    c->execute("INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID, RefNum, Comments) VALUES (4, 'G08C', 'OLD')");
    testsupport::RecordingConnection rec(*c);
    // Selecting all columns makes this comparison of the master table wider than the one snapshot
    // makes.
    const Rows before = query(*c, "SELECT * FROM Clinical_Area..tbGenericMaster ORDER BY RefNum");
    // The blanks around the number are trimmed: " 4 " goes in and "4" comes back.
    EXPECT_EQ(save(rec, rowOf(" 4 ", "G08C", "H1", "5001", "HC", "900", "1000", "I")), "4");
    EXPECT_EQ(rec.procedures(), (QStringList{"clinical_area..sp_Save_tbOAEREsults"}));
    EXPECT_EQ(query(*c, "SELECT * FROM Clinical_Area..tbGenericMaster ORDER BY RefNum"), before);
    EXPECT_EQ(query(*c, "SELECT Comments FROM Clinical_Area..tbGenericOAEResults WHERE ResultID = 4"),
              (Rows{{"PASSED. Mother's consent on file."}}));
}

TEST_F(ResultRecords, AChargeResultedMeanwhileRefusesTheSaveWithNothingWritten) {
    // Another workstation wrote the result while this window was open.
    c->execute("UPDATE Clinical_Area..tbGenericMaster SET ResultID = 9, RecordStatus = 'W' WHERE RefNum = 'G10C'");
    // Taken after the other workstation's update, so the number 9 it wrote belongs to the state
    // that must survive.
    const Rows before = snapshot();
    try {
        save(*c, rowOf("NEW", "G10C", "H1", "5001", "HC", "846", "900", "I"));
        // FAIL records a failure and returns from the test, so this line is reached when the save
        // went through without an error.
        FAIL() << "saved";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, results::AlreadyResulted);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ResultRecords, EachLineOfASlipAssessingAnExaminationTwiceTakesItsOwnResult) {
    // Adds slip GC700 with two lines for the same examination, told apart below by their amounts
    // 900 and 1800.
    c->execute(restest::TwoLineSlipSql);
    // TransNum gives the order of the lines, so the first row is the one that a save without a
    // line number takes first.
    auto lines = [this] {
        return query(*c, "SELECT Amount, GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC700' ORDER BY TransNum");
    };
    auto masters = [this] {
        return query(*c, "SELECT Amount, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster "
                         "WHERE RefNum = 'GC700' ORDER BY ResultID");
    };
    // What the database keeps for the result list's name search is what a count of the lines gives.
    auto awaiting = [this] {
        return query(*c, "SELECT CashRows FROM Clinical_Area..tbGenericAwaitingResult WHERE HospNum = 'H3' AND RevenueID = 'HC'");
    };
    EXPECT_EQ(awaiting(), (Rows{{"3"}})); // GC500 and both lines of GC700

    // A window that does not know the row's line (no list row opens it) takes the slip's first line awaiting.
    results::ResultTransaction t = rowOf("NEW", "GC700", "H3", "7001B", "HC", "846", "900", "C");
    EXPECT_EQ(save(*c, t), "6");
    EXPECT_EQ(lines(), (Rows{{"900", "6"}, {"1800", ""}}));
    EXPECT_EQ(awaiting(), (Rows{{"2"}}));
    // GC700 is still listed for entry because its second line has no result yet.
    EXPECT_EQ(refs("Entry"), (QStringList{"G10C/", "G11C/", "GC500/", "GC700/"}));

    // The second save results the second line, under a number and a master row of its own.
    t.Amount = "1800";
    // The transaction still says "NEW" and names no line, so the same call now finds the first
    // line taken and goes on to the second.
    EXPECT_EQ(save(*c, t), "7");
    EXPECT_EQ(lines(), (Rows{{"900", "6"}, {"1800", "7"}}));
    EXPECT_EQ(masters(), (Rows{{"900", "6", "W"}, {"1800", "7", "W"}}));
    // The one left is GC500; both lines of GC700 have their results.
    EXPECT_EQ(awaiting(), (Rows{{"1"}}));
    EXPECT_EQ(refs("Entry"), (QStringList{"G10C/", "G11C/", "GC500/"}));
    EXPECT_EQ(refs("Inquiry"), (QStringList{"G08C/4", "G09C/5", "GC700/6", "GC700/7"}));

    // None is left: a third save is refused with nothing written.
    const Rows before = snapshot();
    try {
        save(*c, t);
        FAIL() << "saved a third result";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description, results::AlreadyResulted);
    }
    EXPECT_EQ(snapshot(), before);
}

// Once a transaction names its line, the save must judge that very line. Falling back to the
// slip's other line would store the result against the wrong assessment.
TEST_F(ResultRecords, ARowsOwnLineResultedOrRevokedMeanwhileRefusesItsSaveThoughAnotherLineAwaits) {
    c->execute(restest::TwoLineSlipSql);
    const Rows transNums =
        query(*c, "SELECT TransNum FROM Billing..tbCashAssessment WHERE RefNum = 'GC700' ORDER BY TransNum");
    // The loop reads the second row, so there must be exactly two before it starts.
    ASSERT_EQ(transNums.size(), 2u);
    // Each statement spoils the second line in a different way, and each way has its own refusal
    // text.
    const struct {
        const char* name;
        const char* meanwhile;
        QString refused;
    } cases[] = {{"resulted at another workstation",
                  "UPDATE Billing..tbCashAssessment SET GCResultID = 9 WHERE TransNum = ?", results::AlreadyResulted},
                 {"revoked", "UPDATE Billing..tbCashAssessment SET RecordStatus = '0' WHERE TransNum = ?",
                  results::AssessmentRevoked},
                 {"receipt taken back", "UPDATE Billing..tbCashAssessment SET ORNumber = NULL WHERE TransNum = ?",
                  results::AssessmentNotPaid}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Puts both lines back to awaiting, paid and valid, so that no case inherits the change
        // made by the one before it.
        c->execute("UPDATE Billing..tbCashAssessment SET GCResultID = NULL, RecordStatus = '1', ORNumber = 'OR70' "
                   "WHERE RefNum = 'GC700'");
        // The list showed the second line; it changed before the save. The first line still awaits.
        c->execute(k.meanwhile, {transNums[1][0]});
        results::ResultTransaction t = rowOf("NEW", "GC700", "H3", "7001B", "HC", "846", "1800", "C");
        // This number ties the save to the listed line. Left empty, as in the test above, it would
        // let the save take the first line still awaiting.
        t.TransNum = transNums[1][0];
        const Rows before = snapshot();
        try {
            save(*c, t);
            FAIL() << "saved on another line";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, k.refused);
        }
        EXPECT_EQ(snapshot(), before);
    }
}

// "NEW" asks for a fresh number and digits name an existing one. Empty or blank text is neither
// and must be refused, for a charge as well as for a cash assessment.
TEST_F(ResultRecords, AResultWithoutANumberIsRefusedWithNothingWritten) {
    const Rows before = snapshot();
    for (const results::ResultTransaction& t : {rowOf("", "G10C", "H1", "5001", "HC", "846", "900", "I"),
                                                 rowOf("  ", "GC500", "H3", "7001B", "HC", "847", "700.5", "C")}) {
        SCOPED_TRACE(t.RefNum.toStdString());
        testsupport::RecordingConnection rec(*c);
        try {
            save(rec, t);
            FAIL() << "saved";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, results::NoResultNumber);
        }
        // The refusal comes before the first statement is sent, so there is nothing to roll back.
        EXPECT_EQ(rec.statements, 0);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST(CashResults, AnAssessmentTakesOneResultWhateverTheWorkstationsListed) {
    // Two workstations listed GC500; another module revokes it or takes its receipt back meanwhile.
    const struct {
        const char* name;
        const char* meanwhile; // run by the first workstation
        QString refused;
    } cases[] = {{"resulted by the other workstation", "", results::AlreadyResulted},
                 {"revoked", "UPDATE Billing..tbCashAssessment SET RecordStatus = '0' WHERE RefNum = 'GC500'",
                  results::AssessmentRevoked},
                 {"receipt taken back", "UPDATE Billing..tbCashAssessment SET ORNumber = '' WHERE RefNum = 'GC500'",
                  results::AssessmentNotPaid}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Declared before the connections, so it is destroyed after them and the folder is removed
        // once they are closed.
        QTemporaryDir dir;
        const QString file = coretest::hospitalFile(QDir(dir.path()), restest::ListSql);
        // Both connections open the same file, so what one workstation commits is what the other
        // meets when it saves.
        std::unique_ptr<db::Connection> one = db::Connection::open(file), two = db::Connection::open(file);
        const results::ResultTransaction t = rowOf("NEW", "GC500", "H3", "7001B", "HC", "847", "700.5", "C");
        // Takes the comment as a parameter so that the stored detail tells which workstation wrote
        // it.
        auto save = [&t](db::Connection& conn, const QString& comment) {
            results::EarCareDetail d = ears();
            d.RefNum = t.RefNum;
            d.Comments = comment;
            return results::SaveResult(conn, t, results::FirstResultID::Zero,
                                       [&d](db::Connection& cn, const QString& id) { results::SaveEarCareDetail(cn, id, d); });
        };
        // An empty statement marks the case where the change is itself a save by the first
        // workstation, which draws number 6.
        if (*k.meanwhile)
            one->execute(k.meanwhile);
        else
            EXPECT_EQ(save(*one, "FIRST"), "6");
        // The outer joins keep the assessment's row in the answer when it has no master row or
        // result, as after a revocation.
        auto state = [&one] {
            return query(*one, "SELECT m.ResultID, m.RecordStatus, c.GCResultID, r.Comments "
                               "FROM Billing..tbCashAssessment c "
                               "LEFT JOIN Clinical_Area..tbGenericMaster m ON m.RefNum = c.RefNum "
                               "LEFT JOIN Clinical_Area..tbGenericOAEResults r ON r.ResultID = m.ResultID "
                               "WHERE c.RefNum = 'GC500'");
        };
        const Rows before = state();
        try {
            save(*two, "SECOND");
            FAIL() << "saved twice";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Description, k.refused);
        }
        EXPECT_EQ(state(), before);
        // A detail row linked to no master row would not show up in state, so it is looked for by
        // its comment.
        EXPECT_EQ(query(*one, "SELECT COUNT(*) FROM Clinical_Area..tbGenericOAEResults WHERE Comments = 'SECOND'"),
                  (Rows{{"0"}}));
    }
}

TEST_F(ResultRecords, AFailureAtAnyStatementLeavesTheDatabaseAsItWas) {
    const struct {
        results::ResultTransaction t;
        // The number of statements the save sends: 3 for a charge, 6 for a cash assessment. It has
        // to follow any change in what SaveResult or its callback executes.
        int statements;
    } saves[] = {{rowOf("NEW", "G10C", "H1", "5001", "HC", "846", "900", "I"), 3},
                 {rowOf("NEW", "GC500", "H3", "7001B", "HC", "847", "700.5", "C"), 6}};
    const Rows before = snapshot();
    for (const auto& s : saves) {
        for (int failAt = 0; failAt < s.statements; ++failAt) {
            SCOPED_TRACE(s.t.RefNum.toStdString() + " statement " + std::to_string(failAt));
            testsupport::RecordingConnection rec(*c);
            rec.failAt = failAt;
            EXPECT_THROW(save(rec, s.t), db::Error);
            // Level 0 means that the failed save closed its transaction, so the next round starts
            // on a usable connection.
            EXPECT_EQ(c->TransactionLevel(), 0);
            EXPECT_EQ(snapshot(), before);
        }
        // Past the last statement the save goes through.
        testsupport::RecordingConnection rec(*c);
        // Also proves the count: if the save sent one statement more, that one would fail here and
        // the save would throw.
        rec.failAt = s.statements;
        EXPECT_EQ(save(rec, s.t), "6");
        // Undoes the save by hand, and the order matters. The charge's own row loses its number
        // first, so that the delete below removes just the row inserted for GC500. 'G1%' matches
        // G10C but not GC500.
        c->execute("UPDATE Clinical_Area..tbGenericMaster SET ResultID = NULL, RecordStatus = 'X' WHERE ResultID = 6 AND RefNum LIKE 'G1%'");
        c->execute("DELETE FROM Clinical_Area..tbGenericMaster WHERE ResultID = 6");
        c->execute("UPDATE Billing..tbCashAssessment SET GCResultID = NULL WHERE GCResultID = 6");
        c->execute("DELETE FROM Clinical_Area..tbGenericOAEResults");
        // Confirms that the clean-up is complete, because the second case has to start from the
        // same rows and draw 6 again.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(ResultNumbers, TwoWorkstationsSavingAtOnceNeverShareANumber) {
    QTemporaryDir dir;
    // The added SQL counts from 1 to 400 and creates the charges P1 to P400, all awaiting a
    // result.
    const QString file = coretest::hospitalFile(
        QDir(dir.path()), restest::ListSql + R"SQL(;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, RecordStatus)
SELECT 'H1', '5001', 'HC', '846', 1, 'P' || i, 900, 'I', 'X' FROM n)SQL");
    auto work = [&file](int first, QStringList* numbers) {
        std::unique_ptr<db::Connection> conn = db::Connection::open(file);
        // The threads start at 1 and 201 and so take P1 to P200 and P201 to P400. No charge is
        // contested, which leaves the result number as the thing they compete for.
        for (int i = first; i < first + 200; ++i) {
            const results::ResultTransaction t =
                rowOf("NEW", QStringLiteral("P%1").arg(i), "H1", "5001", "HC", "846", "900", "I");
            results::EarCareDetail d = ears();
            d.RefNum = t.RefNum;
            *numbers << results::SaveResult(*conn, t, results::FirstResultID::Zero,
                                            [&d](db::Connection& cn, const QString& id) {
                                                results::SaveEarCareDetail(cn, id, d);
                                            });
        }
    };
    // Each thread fills its own list, so no lock is needed as long as the lists are read after
    // both joins.
    QStringList a, b;
    std::thread one(work, 1, &a);
    std::thread two(work, 201, &b);
    one.join();
    two.join();
    QStringList all = a + b;
    all.removeDuplicates();
    // 400 saves must leave 400 different numbers; one shared number would leave 399.
    EXPECT_EQ(all.size(), 400);
    std::unique_ptr<db::Connection> check = db::Connection::open(file);
    EXPECT_EQ(query(*check, "SELECT COUNT(DISTINCT ResultID), COUNT(*) FROM Clinical_Area..tbGenericMaster "
                            "WHERE RefNum LIKE 'P%' AND RecordStatus = 'W'"),
              (Rows{{"400", "400"}}));
    // Joining on number and reference together shows that each detail landed under the number of
    // its own charge, which counting numbers alone would not.
    EXPECT_EQ(query(*check, "SELECT COUNT(*) FROM Clinical_Area..tbGenericOAEResults r JOIN Clinical_Area..tbGenericMaster g "
                            "ON g.ResultID = r.ResultID AND g.RefNum = r.RefNum"),
              (Rows{{"400"}}));
}
