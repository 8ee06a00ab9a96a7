/*
 * Exercises the path from a filled assessment grid to the database: checking it, drawing its
 * number, writing its lines and audit rows, and filling the charge slip table. CheckAssessment
 * only answers with a message or nothing, while SaveAssessment draws the number and writes the
 * rows as one unit, so a refused or failed save leaves no trace. The tests work on the fixture's
 * connection and count on its assessment counter standing at 532. The exception is the
 * two-workstation test, which builds a database file of its own so that two threads can each open
 * a connection to it.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentSave.h"
#include "platform/db/StandIn.h"

#include <QTemporaryDir>

#include <thread>

namespace {

using namespace assesstest;
using assessment::AssessmentHeader;
using assessment::AssessmentRow;

// The blanks around both names are deliberate: the saved lines are expected without them. The
// IdNum 5001B is numbered as out-patient under tax numbering, so a test that needs an admission
// replaces it.
const AssessmentHeader Patient{"DELA CRUZ, JUAN S ", "5001B", "H1", "D1", " DR. REYES, ANA M "};

class AssessmentSave : public AssessmentTest {
  protected:
    // Ordering by TransNum gives the lines in the order they were written, and coalesce lets an
    // unset specimen or package compare as an empty string.
    Rows lines() {
        return query(*conn, "SELECT RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, DepartmentID, UserID, "
                            "IdNum, HospNum, requestdocid, DoctorName, coalesce(SpecimenID, ''), "
                            "coalesce(PackageID, '') FROM Billing..tbCashAssessment ORDER BY TransNum");
    }
    // Needs the counter row to exist, so it can't be called once a test has emptied the table.
    QString counter() { return query(*conn, "SELECT AssessmentNum FROM Billing..tbAssessmentNum").at(0).at(0); }
};

TEST_F(AssessmentSave, ChecksStopTheSaveBeforeAnyNumberIsDrawn) {
    // This row passes every check, so in the cases below it is the header or a neighbouring row
    // that decides the outcome.
    const AssessmentRow xray{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", ""};
    const AssessmentRow unpriced{"XR", "X2", "SKULL AP", "400.00", "", "0.00", ""};
    // Also lacks a quantity, but stands after SKULL AP in its case: the message names the first
    // such row only.
    const AssessmentRow alsoUnpriced{"LB", "L1", "CBC", "", "", "", ""};
    // A row without a department is passed over by the checks, even with an amount of 0.00 and no
    // quantity.
    const AssessmentRow noDepartment{"", "X9", "LEFT OVER", "", "", "0.00", ""};
    const AssessmentRow unknownDepartment{"ZZ", "X1", "CHEST PA", "250.00", "1", "250.00", ""};
    // An empty message means the assessment may be saved. The name " , " is refused for its
    // missing lastname while a wholly empty name passes, and doctor code 0 is accepted although
    // the unknown D9 is not.
    struct Case {
        const char* name;
        const char* doctor;
        std::vector<AssessmentRow> rows;
        std::optional<QString> message;
    } cases[] = {
        {" , ", "D1", {xray}, "Please enter the patient's lastname."},
        {"", "D1", {xray}, std::nullopt},
        {"DELA CRUZ, JUAN", "", {xray}, "Please enter patient's requesting doctor"},
        {"DELA CRUZ, JUAN", "D9", {xray}, "Please enter patient's requesting doctor"},
        // The code is taken as its Enter takes it, without the blanks around it.
        {"DELA CRUZ, JUAN", " D1", {xray}, std::nullopt},
        {"DELA CRUZ, JUAN", "D1 ", {xray}, std::nullopt},
        {"DELA CRUZ, JUAN", " 0 ", {xray}, std::nullopt},
        {"DELA CRUZ, JUAN", " ", {xray}, "Please enter patient's requesting doctor"},
        {"DELA CRUZ, JUAN", "0", {xray}, std::nullopt},
        {"DELA CRUZ, JUAN", "D1", {xray, unpriced, alsoUnpriced}, "Please enter the quantity for the exam SKULL AP."},
        {"DELA CRUZ, JUAN", "D1", {noDepartment, xray}, std::nullopt},
        {"DELA CRUZ, JUAN", "D1", {xray, unknownDepartment},
         "Can't Save: there is no department ZZ. Enter the row's department again, or delete the row."},
        {"DELA CRUZ, JUAN", "D1", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.doctor);
        AssessmentHeader h = Patient;
        h.PatientName = c.name;
        h.DoctorID = c.doctor;
        EXPECT_EQ(assessment::CheckAssessment(*conn, h, c.rows), c.message);
    }
    // Thirteen checks, passing ones included, have moved nothing: the number is drawn by the save
    // alone.
    EXPECT_EQ(counter(), "532");
    EXPECT_TRUE(lines().empty());
}

TEST_F(AssessmentSave, WritesEveryCompleteRowUnderTheNextNumberWithItsAuditLine) {
    // With the global package code empty, the PKG7 found in the lines can only come from the
    // argument of the save.
    Module1.PackageCode = "";
    const std::vector<AssessmentRow> rows = {
        {"XR", "X1", "CHEST PA", "250.00", "2", "1,500.00", ""},
        {"", "", "", "", "", "", ""},
        {"LB", "L1", "CBC", "150.00", "1.5", "225.00", "02"},
        {"MD", "D2", "(PF) DR. LIM, JOSE", "", "abc", "300.00", ""},
    };
    // Of four rows three are written, the blank one being skipped. Typed text becomes a number on
    // the way: "1,500.00" is stored as 1500 and the quantity "abc" as 0.
    const auto saved = assessment::SaveAssessment(*conn, Patient, rows, "E1", "PKG7");
    EXPECT_EQ(saved.Number, "GC532");
    // The class is filled only under tax numbering, where it is O or I.
    EXPECT_EQ(saved.SlipPatientClass, "");
    EXPECT_EQ(counter(), "533");
    const QStringList common{"GC", "E1", "5001B", "H1", "D1", "DR. REYES, ANA M"};
    EXPECT_EQ(lines(), (Rows{QStringList{"GC532", "DELA CRUZ, JUAN S", "X1", "XR", "2", "1500"} + common +
                                 QStringList{"", "PKG7"},
                             QStringList{"GC532", "DELA CRUZ, JUAN S", "L1", "LB", "1.5", "225"} + common +
                                 QStringList{"02", "PKG7"},
                             QStringList{"GC532", "DELA CRUZ, JUAN S", "D2", "MD", "0", "300"} + common +
                                 QStringList{"", "PKG7"}}));
    // One audit row for each line written, carrying the number and the item code.
    EXPECT_EQ(audit(), (Rows{{"E1", "Save Assessment for Patient: DELA CRUZ, JUAN S ( GC532 - X1 ) "},
                             {"E1", "Save Assessment for Patient: DELA CRUZ, JUAN S ( GC532 - L1 ) "},
                             {"E1", "Save Assessment for Patient: DELA CRUZ, JUAN S ( GC532 - D2 ) "}}));

    // A grid without a complete row still draws a number.
    EXPECT_EQ(assessment::SaveAssessment(*conn, Patient, {}, "E1", "").Number, "GC533");
    EXPECT_EQ(counter(), "534");
}

TEST_F(AssessmentSave, TaxNumberingTakesTheHospitalsFormatAndAdvancesTheClassCounter) {
    // The two counters start at different values, so a number shows which of them it was drawn
    // from.
    conn->execute("INSERT INTO Clinical_Area..tbHospitalInfo (isForBIR) VALUES (1); "
                  "INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES ('GC', 41, 17)");
    const std::vector<AssessmentRow> rows = {{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", ""}};
    auto setup = [&] { return query(*conn, "SELECT IPDSlip, OPDSlip FROM Clinical_Area..tbChargeSlipSetUp").at(0); };

    // An out-patient takes OPDSlip: 17 is padded to seven digits behind GC and O, and only that
    // counter moves, to 18.
    const auto visit = assessment::SaveAssessment(*conn, Patient, rows, "E1", "");
    EXPECT_EQ(visit.Number, "GCO0000017");
    EXPECT_EQ(visit.SlipPatientClass, "O");
    EXPECT_EQ(setup(), (QStringList{"41", "18"}));

    AssessmentHeader admitted = Patient;
    // This IdNum counts as an admission, so the next number comes from IPDSlip, 41, and OPDSlip
    // stays at 18.
    admitted.IdNum = "1001";
    const auto admission = assessment::SaveAssessment(*conn, admitted, rows, "E1", "");
    EXPECT_EQ(admission.Number, "GCI0000041");
    EXPECT_EQ(admission.SlipPatientClass, "I");
    EXPECT_EQ(setup(), (QStringList{"42", "18"}));
    // Tax numbering leaves the ordinary assessment counter alone.
    EXPECT_EQ(counter(), "532");

    // Without a format the save is refused and writes nothing.
    conn->execute("DELETE FROM Clinical_Area..tbChargeSlipSetUp");
    EXPECT_THROW(assessment::SaveAssessment(*conn, Patient, rows, "E1", ""), db::Error);
    // The two lines and two audit rows are those of the earlier saves.
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(audit().size(), 2u);
}

TEST_F(AssessmentSave, AFailureInTheLastRowLeavesNothingWrittenAndNoNumberUsed) {
    // The trigger refuses only L1, the second row, so X1 has already been inserted when the save
    // fails. ABORT undoes just the failing statement; that X1 and the drawn number vanish too
    // depends on the save rolling back its transaction.
    conn->execute("CREATE TRIGGER refuse_l1 BEFORE INSERT ON \"Billing.tbCashAssessment\" WHEN NEW.ItemID = 'L1' "
                  "BEGIN SELECT RAISE(ABORT, 'assessment line refused'); END");
    const std::vector<AssessmentRow> rows = {{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", ""},
                                             {"LB", "L1", "CBC", "150.00", "1", "150.00", ""}};
    EXPECT_THROW(assessment::SaveAssessment(*conn, Patient, rows, "E1", ""), db::Error);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(audit().empty());
    EXPECT_EQ(counter(), "532");

    // An empty counter table refuses the save.
    conn->execute("DROP TRIGGER refuse_l1; DELETE FROM Billing..tbAssessmentNum");
    // The trigger is gone by now, so the missing counter row is the only thing left to refuse this
    // save.
    EXPECT_THROW(assessment::SaveAssessment(*conn, Patient, rows, "E1", ""), db::Error);
    EXPECT_TRUE(lines().empty());
}

// The rows of one medicine are held to its stock together: 60 and 60 of 100 on hand are refused at the second
// row with what is left for it, nothing drawn or written; 60 and 40 are assessed.
TEST_F(AssessmentSave, RowsOfOneItemAreHeldToItsStockTogether) {
    // The pharmacy's LocationID matches that of the stock row, which ties the medicine to its 100
    // on hand.
    conn->execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, LocationID) "
                  "VALUES ('PH', 'PHARMACY', 'N', '20'); "
                  "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2001', '20', 100)");
    const AssessmentRow xray{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", ""};
    const auto tablets = [](const char* quantity) {
        return AssessmentRow{"PH", "2001", "BIOGESIC 500MG TAB", "5.50", quantity, "330.00", ""};
    };
    // The x-ray between the two tablet rows shows that rows of one item are added up even when
    // they are not neighbours.
    const auto refused = assessment::SaveAssessment(*conn, Patient, {tablets("60"), xray, tablets("60")}, "E1", "");
    ASSERT_TRUE(refused.ShortOfStock);
    // Row counts from 0, so 2 is the second tablet row. The first takes 60 of the 100, which
    // leaves the 40 named in the message.
    EXPECT_EQ(refused.ShortOfStock->Row, 2u);
    EXPECT_EQ(refused.ShortOfStock->Message,
              "Available stockOnhand for this item is : (40) \r\n Please enter quantity not greater than the stock "
              "onhand");
    EXPECT_TRUE(refused.Number.isEmpty());
    EXPECT_EQ(counter(), "532");
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(audit().empty());

    // 60 and 40 use up exactly 100, which is still allowed. The refused attempt drew no number, so
    // this save gets 532.
    const auto saved = assessment::SaveAssessment(*conn, Patient, {tablets("60"), xray, tablets("40")}, "E1", "");
    EXPECT_FALSE(saved.ShortOfStock);
    EXPECT_EQ(saved.Number, "GC532");
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(AssessmentSave, TwoWorkstationsSavingAtOnceNeverShareANumber) {
    QTemporaryDir dir;
    const QString file = dir.filePath("hospital.sqlite");
    {
        // The inner scope drops this handle before the stations open theirs.
        auto c = db::Connection::open(file);
        db::loadStandIn(*c);
        // The script is cut at every semicolon, so its statements must not hold one inside a
        // literal. The blank piece after the last one is skipped.
        for (const QString& statement : hospitalSql().split(';'))
            if (!statement.trimmed().isEmpty())
                c->execute(statement, db::Params{});
    }
    const std::vector<AssessmentRow> rows = {{"XR", "X1", "CHEST PA", "250.00", "1", "250.00", ""}};
    constexpr int PerStation = 15;
    std::vector<QString> drawn[2];
    std::thread stations[2];
    // The index s is captured by value because the loop changes it while the threads run. Each
    // thread fills only its own vector, which is read after the join, so no lock is needed. An
    // exception leaving the thread would end the whole test program.
    for (int s = 0; s < 2; ++s)
        stations[s] = std::thread([&, s] {
            auto c = db::Connection::open(file);
            for (int i = 0; i < PerStation; ++i)
                drawn[s].push_back(assessment::SaveAssessment(*c, Patient, rows, s ? "E2" : "E1", "").Number);
        });
    for (auto& t : stations)
        t.join();
    QStringList all;
    for (const auto& d : drawn)
        for (const QString& n : d)
            all << n;
    // The size stays 30 only if no number was drawn twice.
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 2 * PerStation);
    auto c = db::Connection::open(file);
    // Thirty saves from 532 on end at 561, leaving the counter at 562, so no number was skipped
    // either.
    EXPECT_EQ(query(*c, "SELECT COUNT(DISTINCT RefNum), MAX(RefNum) FROM Billing..tbCashAssessment").at(0),
              (QStringList{"30", "GC561"}));
    EXPECT_EQ(query(*c, "SELECT AssessmentNum FROM Billing..tbAssessmentNum").at(0).at(0), "562");
}

TEST_F(AssessmentSave, SlipLinesReplaceOnlyTheUsersOwn) {
    // Leftover slip lines of two users: saving for E1 must remove the first and keep the second.
    conn->exec("Hemodialysis..spKidney_GlobalDumpChargeSlip", {"XRX2", "OLD", "1", "1", "1", "E1"});
    conn->exec("Hemodialysis..spKidney_GlobalDumpChargeSlip", {"XRX2", "OTHER USER", "1", "1", "1", "E2"});
    const std::vector<AssessmentRow> rows = {{"LB", "CBC01", "CBC", "150.00", "2", "300.00", ""},
                                             {"", "", "", "", "", "", ""}};
    assessment::DumpAssessmentSlip(*conn, Patient, rows, "GC532", "E1");
    // The complete row yields two lines, G with user and price and K with both blank; the empty
    // row yields none. The item key is department and item code joined, LB and CBC01.
    EXPECT_EQ(query(*conn, "SELECT UserID, ItemKey, Particular, Quantity, Price, Amount, DumpKind "
                           "FROM REPORTS..tbChargeSlip ORDER BY LineID"),
              (Rows{{"E2", "XRX2", "OTHER USER", "1", "1", "1", "G"},
                    {"E1", "LBCBC01", "CBC", "2", "150", "300", "G"},
                    {"", "LBCBC01", "CBC", "2", "", "300", "K"}}));
    // The slip gets a single audit row for the whole assessment, without an item code.
    EXPECT_EQ(audit(), (Rows{{"E1", "Save/Print Assessment for Patient: DELA CRUZ, JUAN S ( GC532 ) "}}));
}

} // namespace
