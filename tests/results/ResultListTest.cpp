/*
 * Checks which rows the result list reads from the database, in what order, and how a listed row
 * becomes the opening values of a result window. The list tests start from filter(), change the
 * fields they are about and compare what LoadList() returns. The two modes split the records:
 * Entry shows charges and paid cash assessments still without a result, Inquiry shows written
 * results. ListRows reads the same list in parts and is held against LoadList(). The tests of
 * WindowFor() and DispatchOf() need no database.
 */
#include "results/ResultList.h"
#include "results/ResultsFixture.h"

#include <gtest/gtest.h>

using results::ListFilter;
using testsupport::Rows;

namespace {

// A fixture that opens a new hospital database for each test, so rows that one test inserts or
// changes are not seen by the next.
class ResultList : public ::testing::Test {
  protected:
    void SetUp() override { c = restest::openHospital(); }
    void TearDown() override { coretest::closeEverything(); }

    // Kind "3" is preset, but the text is empty and so nothing is narrowed until a test sets
    // SearchText and SearchByChosen.
    ListFilter filter(const QString& mode) const {
        ListFilter f;
        f.Mode = mode;
        f.SearchKind = QStringLiteral("3");
        f.EmployeeCode = QStringLiteral("E100");
        f.MasterTable = QStringLiteral("Clinical_Area..tbGenericMaster");
        return f;
    }
    // Name, revenue, item, type, reference and result number of each listed row.
    Rows listed(const ListFilter& f) const {
        // Picks six of the fifteen columns by their constants, in an order of its own: the item
        // comes before the type and the reference before the result number, which is empty for a
        // row that awaits its result.
        Rows out;
        for (const QStringList& r : results::LoadList(*c, f))
            out.push_back({r[results::colPatientName], r[results::colRevenueID], r[results::colItemID],
                           r[results::colType], r[results::colRefNum], r[results::colResultID]});
        return out;
    }
    std::shared_ptr<db::Connection> c;
};

} // namespace

TEST_F(ResultList, EntryListsChargesAwaitingAResultThenPaidCashAssessmentsByName) {
    // Neither the neurology charge (its grant has status 0) nor the unpaid, revoked, resulted or
    // foreign cash rows are listed; the two log-book rows of H1's request list its charge once.
    EXPECT_EQ(listed(filter("Entry")),
              (Rows{{"AQUINO,  BEA  CORTEZ", "HC", "846", "I", "G10C", ""},
                    {"BAUTISTA,  CARLO  DIAZ", "EG", "601", "O", "G11C", ""},
                    {"CRUZ,  DINA  ESPIRITU", "HC", "847", "C", "GC500", ""}}));
}

TEST_F(ResultList, EveryColumnOfARowAsTheGridShowsIt) {
    const std::vector<QStringList> rows = results::LoadList(*c, filter("Entry"));
    // Asserted because rows[0] and rows[2] are indexed below.
    ASSERT_EQ(rows.size(), 3u);
    // The positions are the ones the col constants stand for, so moving a column changes this list
    // as well. Amounts are plain text without padding: 900 and 700.5.
    EXPECT_EQ(rows[0], (QStringList{"AQUINO,  BEA  CORTEZ", "BEA", "CORTEZ", "HC", "OAE TEST", "2026-12-01 09:30:00",
                                    "846", "1", "I", "H1", "5001", "E100", "G10C", "", "900"}));
    EXPECT_EQ(rows[2], (QStringList{"CRUZ,  DINA  ESPIRITU", "DINA", "ESPIRITU", "HC", "OAE RESCREENING",
                                    "2026-12-03 11:10:00", "847", "1", "C", "H3", "7001B", "E300", "GC500", "",
                                    "700.5"}));
}

// The second part reuses the preset kind "3" and finds one result by the visit number 6001B.
TEST_F(ResultList, InquiryListsWrittenResultsWithTheirNumbers) {
    EXPECT_EQ(listed(filter("Inquiry")), (Rows{{"AQUINO,  BEA  CORTEZ", "HC", "900", "I", "G08C", "4"},
                                               {"BAUTISTA,  CARLO  DIAZ", "MG", "701", "O", "G09C", "5"}}));
    ListFilter f = filter("Inquiry");
    f.SearchByChosen = true;
    f.SearchText = "6001B";
    EXPECT_EQ(listed(f), (Rows{{"BAUTISTA,  CARLO  DIAZ", "MG", "701", "O", "G09C", "5"}}));
}

TEST_F(ResultList, SearchesNarrowByKindTextAndRevenue) {
    struct Case {
        const char* name;
        bool chosen;
        // As the cases show, "2" looks for the start of the last name, "3" for a whole admission
        // or visit number and "4" for a hospital number. Spaces around the text are dropped: "
        // 5001 " finds G10C, while "500" finds nothing.
        const char* kind;
        const char* text;
        const char* revenue;
        // Compared in list order, which goes by patient name: G10C (AQUINO), G11C (BAUTISTA),
        // GC500 (CRUZ).
        QStringList refs;
    };
    const Case cases[] = {
        {"last name prefix", true, "2", "BAU", "", {"G11C"}},
        {"last name is not matched inside", true, "2", "UTIS", "", {}},
        {"a percent sign is no wildcard", true, "2", "%", "", {}},
        {"an underscore is no wildcard", true, "2", "_QUINO", "", {}},
        {"an apostrophe is searched as typed", true, "2", "O'", "", {}},
        {"admission number, whole", true, "3", " 5001 ", "", {"G10C"}},
        {"admission number, part", true, "3", "500", "", {}},
        {"cash visit number", true, "3", "7001B", "", {"GC500"}},
        {"hospital number", true, "4", "H2", "", {"G11C"}},
        {"kind without text", true, "4", "", "", {"G10C", "G11C", "GC500"}},
        {"text with the blank entry", false, "4", "H2", "", {"G10C", "G11C", "GC500"}},
        {"revenue", false, "3", "", "HC", {"G10C", "GC500"}},
        {"revenue and hospital number", true, "4", "H3", "HC", {"GC500"}},
        {"revenue granted with status 0", false, "3", "", "NE", {}},
    };
    // Revenue and search text narrow together. HC alone gives G10C and GC500, and adding hospital
    // number H3 leaves GC500.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ListFilter f = filter("Entry");
        f.SearchByChosen = k.chosen;
        f.SearchKind = k.kind;
        f.SearchText = k.text;
        f.RevenueID = k.revenue;
        QStringList refs;
        for (const QStringList& r : results::LoadList(*c, f))
            refs << r[results::colRefNum];
        EXPECT_EQ(refs, k.refs);
    }
}

TEST_F(ResultList, ANameWithAnApostropheIsFound) {
    // Patient H4, O'BRIEN, has nothing waiting in the fixture, so H1's charge is moved to that
    // patient to give the search a row to find.
    c->execute("UPDATE Clinical_Area..tbGenericMaster SET HospNum = 'H4' WHERE RefNum = 'G10C'");
    ListFilter f = filter("Entry");
    f.SearchByChosen = true;
    f.SearchKind = "2";
    f.SearchText = "O'BR";
    EXPECT_EQ(listed(f), (Rows{{"O'BRIEN,  EDNA  FLORES", "HC", "846", "I", "G10C", ""}}));
}

// A name search finds a patient's charges and cash assessments awaiting a result, and nothing the
// unfiltered list would leave out; "%" and "_" in a name are matched as typed.
TEST_F(ResultList, ALastNameSearchListsWhatAwaitsAResultAndNothingElse) {
    // The names come in pairs that a wildcard would mix up: DE_ would also find DEXLEON, and SAN%
    // would also find SANTOS. Of H1's new assessments GC600 qualifies; GC601 has no receipt
    // number, GC602 has status 0, GC603 has a result and X604 lacks the GC prefix.
    c->execute(R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('H5', 'DE_LEON', 'ANA', 'B'), ('H6', 'DEXLEON', 'ANA', 'B'), ('H7', 'SAN%JOSE', 'ELY', 'C'), ('H8', 'SANTOS', 'ELY', 'C');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, ResultID, RecordStatus) VALUES
 ('H5', '5005', '2026-12-05 08:00:00', 'HC', '846', 1, 'G15C', 900, 'I', NULL, 'X'),
 ('H6', '5006', '2026-12-05 08:00:00', 'HC', '846', 1, 'G16C', 900, 'I', NULL, 'X'),
 ('H7', '5007', '2026-12-05 08:00:00', 'HC', '846', 1, 'G17C', 900, 'I', NULL, 'X'),
 ('H8', '5008', '2026-12-05 08:00:00', 'HC', '846', 1, 'G18C', 900, 'I', NULL, 'X');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, ORNumber, RecordStatus, GCResultID) VALUES
 ('GC600', 'H1', '8001B', 'EG', '601', 1, 3500, 'E300', '2026-12-04 09:00:00', 'OR6', '1', NULL),
 ('GC601', 'H1', '8001B', 'HC', '846', 1, 900, 'E300', '2026-12-04 09:00:00', '', '1', NULL),
 ('GC602', 'H1', '8001B', 'HC', '846', 1, 900, 'E300', '2026-12-04 09:00:00', 'OR7', '0', NULL),
 ('GC603', 'H1', '8001B', 'HC', '847', 1, 700, 'E300', '2026-12-04 09:00:00', 'OR8', '1', 9),
 ('X604', 'H1', '8001B', 'HC', '847', 1, 700, 'E300', '2026-12-04 09:00:00', 'OR9', '1', NULL);
)SQL");
    const struct {
        const char* text;
        QStringList refs;
    } cases[] = {
        // H1's charge and paid cash assessment; not its resulted HC 900, its neurology charge (status 0
        // grant), its unpaid, revoked or resulted assessments, nor one made elsewhere.
        {"aqu", {"G10C", "GC600"}},
        {"DE_", {"G15C"}},
        {"DEX", {"G16C"}},
        {"SAN%", {"G17C"}},
        {"SAN", {"G17C", "G18C"}},
    };
    // The lower-case "aqu" finds AQUINO, so the search does not depend on case.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        ListFilter f = filter("Entry");
        f.SearchByChosen = true;
        f.SearchKind = "2";
        f.SearchText = k.text;
        QStringList refs;
        for (const QStringList& r : results::LoadList(*c, f))
            refs << r[results::colRefNum];
        EXPECT_EQ(refs, k.refs);
    }
}

TEST_F(ResultList, OnlyTheModulesMasterTableIsJoined) {
    ListFilter f = filter("Entry");
    // A table name cannot be bound to a statement as a value, so LoadList() has to compare it with
    // the one it knows. Text that merely begins with that name must be refused with an error, and
    // the count of 4 patients shows that the rest of it was not run.
    f.MasterTable = "Clinical_Area..tbGenericMaster g; DELETE FROM Patient_Data..tbMaster; --";
    EXPECT_THROW(results::LoadList(*c, f), db::Error);
    EXPECT_EQ(testsupport::query(*c, "SELECT COUNT(*) FROM Patient_Data..tbMaster"), (Rows{{"4"}}));
    // The comparison ignores case, and the list comes out as usual with its three rows.
    f.MasterTable = "clinical_area..tbgenericmaster";
    EXPECT_EQ(results::LoadList(*c, f).size(), 3u);
}

// The list is read in parts: the first screen is the whole list's first rows, and the rest follows in
// order, as the list stood when it was asked for, even when a result is saved between the parts.
TEST_F(ResultList, TheFirstScreenIsTheWholeListsFirstRowsAndTheRestFollows) {
    // 300 more patients of one surname, their first names in the reverse of their numbers; each with a
    // charge awaiting its result, every third with a paid cash assessment as well.
    c->execute(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName)
SELECT 'P' || i, 'REYES', 'F' || printf('%03d', 301 - i), 'M' FROM n;
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, RecordStatus)
SELECT HospNum, 'A' || substr(HospNum, 2), '2026-12-05 08:00:00', 'HC', '846', 1, 'L' || substr(HospNum, 2), 900, 'I', 'X'
  FROM Patient_Data..tbMaster WHERE HospNum LIKE 'P%';
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, ORNumber, RecordStatus)
SELECT 'GC6' || substr(HospNum, 2), HospNum, 'V' || substr(HospNum, 2), 'EG', '601', 1, 3500, 'E300', '2026-12-05 09:00:00', 'OR9', '1'
  FROM Patient_Data..tbMaster WHERE HospNum LIKE 'P%' AND CAST(substr(HospNum, 2) AS INTEGER) % 3 = 0;
)SQL");
    const ListFilter f = filter("Entry");
    const std::vector<QStringList> whole = results::LoadList(*c, f);
    // The three rows of the fixture, 300 charges and 100 cash assessments, one for every third
    // patient.
    ASSERT_EQ(whole.size(), 403u);
    // Index 3 is the first row after AQUINO, BAUTISTA and CRUZ. F001 is patient P300, since 301 -
    // 300 = 1, so the order follows the names and not the numbers.
    EXPECT_EQ(whole[3][results::colPatientName], "REYES,  F001  M");
    // P1 is named F300 and has no assessment, so this charge is the last row. The change made
    // below depends on its not having been read by then.
    ASSERT_EQ(whole.back()[results::colRefNum], "L1");

    results::ListRows list(*c, f);
    std::vector<QStringList> rows;
    // readMore() adds to rows and does not replace them; the later comparison with the whole list
    // depends on that.
    EXPECT_TRUE(list.readMore(256, rows));
    EXPECT_EQ(rows, std::vector<QStringList>(whole.begin(), whole.begin() + 256));

    // Saves a result for the last row while 147 rows are still to come. A query run again for each
    // part would lose L1 here.
    c->execute(
        "UPDATE Clinical_Area..tbGenericMaster SET RecordStatus = 'W', ResultID = 99 WHERE RefNum = 'L1'");
    // The reading is done in the condition, so the body stays empty. The 147 rows come as 100 and
    // then 47.
    while (list.readMore(100, rows)) {
    }
    EXPECT_EQ(rows, whole);
    // Reading past the end returns false and adds nothing.
    EXPECT_FALSE(list.readMore(100, rows));
    EXPECT_EQ(rows.size(), whole.size());
    // A list asked for now leaves L1 out, which shows that the update did take effect.
    EXPECT_EQ(results::LoadList(*c, f).size(), 402u);
}

// Sorted by name and not by code, so HC (EAR CARE) comes before EG. NE is offered here although
// its grant has status 0 and its charges are not listed.
TEST_F(ResultList, RevenuesAreTheUsersByName) {
    QStringList shown;
    for (const results::Revenue& r : results::LoadRevenueList(*c, "E100"))
        shown << r.RevenueID + " " + r.RevenueName;
    EXPECT_EQ(shown, (QStringList{"HC EAR CARE", "EG EEG", "MG EMG", "NE NEUROLOGY"}));
}

TEST(ResultDispatch, TheWindowFollowsTheRevenueCodeAndItemExactly) {
    using W = results::ResultWindow;
    // HC depends on the item: 846 and 847 open EarCare, 900 opens Template. EG opens EarCare even
    // with an empty item. Codes are compared as they stand, so "hc" and "0846" match nothing and
    // fall back to Template, as does the revenue XR.
    const struct {
        const char* revenue;
        const char* item;
        W window;
    } cases[] = {
        {"HC", "846", W::EarCare}, {"HC", "847", W::EarCare},  {"HC", "900", W::Template},
        {"hc", "846", W::Template}, {"HC", "0846", W::Template}, {"EG", "601", W::EarCare},
        {"EG", "", W::EarCare},    {"MG", "701", W::EMG},       {"XR", "846", W::Template},
    };
    for (const auto& k : cases)
        EXPECT_EQ(results::WindowFor(k.revenue, k.item), k.window) << k.revenue << " " << k.item;
}

TEST(ResultDispatch, OpeningValuesComeFromTheModeAndTheTrimmedRow) {
    // Several fields are padded with spaces, and the row carries a result number, so one row can
    // test both the trimming and the effect of the mode.
    const QStringList row = {"AQUINO,  BEA  CORTEZ", "BEA", "CORTEZ", " HC ", "OAE TEST", "2026-12-01 09:30:00",
                             "846 ", "1", "I", "H1 ", " 5001", "E100", "G10C ", " 4 ", "900"};
    const results::Dispatch entry = results::DispatchOf(row, "Entry");
    EXPECT_EQ(entry.ResultDeptCode, "HC");
    EXPECT_EQ(entry.ResultItemID, "846");
    EXPECT_EQ(entry.ResultAmount, "900");
    EXPECT_EQ(entry.RefNum, "G10C");
    EXPECT_EQ(entry.Patient.HospNum, "H1");
    EXPECT_EQ(entry.Patient.IdNum, "5001");
    EXPECT_EQ(entry.Patient.Name, "AQUINO,  BEA  CORTEZ");
    EXPECT_EQ(entry.Patient.PatientType, "I");
    EXPECT_FALSE(entry.ResultInquiryMode);
    // In Entry mode the row's number 4 is passed over and a new result is opened.
    EXPECT_EQ(entry.SelectedResultID, "NEW");
    EXPECT_EQ(entry.Window, results::ResultWindow::EarCare);

    const results::Dispatch inquiry = results::DispatchOf(row, "Inquiry");
    EXPECT_TRUE(inquiry.ResultInquiryMode);
    // The same row in Inquiry mode gives its own number, trimmed from " 4 ".
    EXPECT_EQ(inquiry.SelectedResultID, "4");
}

TEST_F(ResultList, TemplatePatientHeaderByAdmissionOrVisit) {
    // The second value may be an admission or a visit number. The result is an optional and is
    // asserted before its fields are read.
    const auto admission = results::ReadTemplatePatient(*c, "H1", "5001");
    ASSERT_TRUE(admission.has_value());
    EXPECT_EQ(admission->LastName, "AQUINO");
    EXPECT_EQ(admission->Address, "QUEZON CITY");
    EXPECT_EQ(admission->Status, "MARRIED");
    EXPECT_EQ(admission->DoctorID, "D01");
    EXPECT_EQ(admission->AttendingDr, "DR.RAMOS, LUIS");
    EXPECT_EQ(admission->CompanyName, "ACME HEALTH");
    EXPECT_EQ(admission->Room, "R201");
    EXPECT_EQ(admission->DateAdmitted, "12/01/2026 08:00:00 AM");

    // For this outpatient visit the header reads OPD as the room and PERSONAL as the company,
    // where the admission above has a room number and a company name.
    const auto visit = results::ReadTemplatePatient(*c, "H2", "6001B");
    ASSERT_TRUE(visit.has_value());
    EXPECT_EQ(visit->Room, "OPD");
    EXPECT_EQ(visit->CompanyName, "PERSONAL");
    EXPECT_EQ(visit->AttendingDr, "DR.TAN, GRACE");

    // A visit the master table does not hold for the patient: no row, the header stays as it was.
    EXPECT_FALSE(results::ReadTemplatePatient(*c, "H2", "7001B").has_value());
}
