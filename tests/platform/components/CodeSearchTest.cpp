/*
 * Checks how clsCodeSearch turns typed text into a filled record, either straight from a matching
 * code or through a pick list that opens when the text is part of a name. The fixture opens a
 * database holding the Items rows, hands its connection to the search and records the dialogs. A
 * test that expects a list registers a callback with onModal first, because the search call
 * returns only once that callback has closed the list. An opened list counts among the recorded
 * messages, so empty messages mean that no list or box appeared.
 */
#include "platform/components/clsCodeSearch.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Vistrel;
using testsupport::ScriptedDialogs;

namespace {

// Two laboratory tests of one family, an inactive one, an x-ray, the same code in two departments of
// other revenues, doctors and dosages.
const QString Items = R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, RateA, RateB, RateG, RateJ) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT (CBC)', 'A', 250, 260, 300, NULL),
  ('LB', '1002', 'CBC WITH PLATELET COUNT', 'A', 320, 330, 380, 400),
  ('LB', '1003', 'BLOOD CBC OLD METHOD', 'I', 100, 100, 100, 100),
  ('LB', '1010', 'GLUCOSE 10% LOAD', 'A', 90, 90, 90, 90),
  ('XR', '2001', 'CHEST PA', 'A', 400, 410, 450, 500),
  ('WC', '9001', 'PAP SMEAR', 'A', 700, 700, 700, 700),
  ('MI', '9001', 'MRI BRAIN', 'A', 9000, 9000, 9000, 9000);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID) VALUES ('1001', 'CBC', '1'), ('1002', 'CBC PC', '1');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization, Status) VALUES
  ('D001', 'SANTOS', 'JUAN', 'REYES', 'SURGERY', 'A'),
  ('D002', 'CRUZ', 'MARIA', NULL, 'PEDIATRICS', 'A'),
  ('D003', 'SANTIAGO', 'PEDRO', 'LIM', 'RADIOLOGY', 'I');
INSERT INTO Build_File..tbCoDosage (DosageID, Frequency, Description) VALUES
  ('01', '1', 'ONCE A DAY (OD)'), ('02', '2', 'TWICE A DAY (BID)'), ('03', '3', 'THREE TIMES A DAY (TID)');
)SQL";

struct CodeSearchTest : ::testing::Test {
    void SetUp() override {
        cs.Connection = conn.get();
        cs.Initialize_Classes();
        cs.SearchMode = true;
    }
    // cs is given the bare pointer from conn.get(), so conn stands above it: members are destroyed
    // in reverse order, and the connection outlives the search.
    std::unique_ptr<db::Connection> conn = testsupport::freshDb(Items);
    clsCodeSearch cs;
    ScriptedDialogs dialogs;
};

components::frmPickList& pickList(QWidget* w) {
    auto* list = qobject_cast<components::frmPickList*>(w);
    EXPECT_NE(list, nullptr);
    return *list;
}

// The codes the list shows, in order.
QStringList listedCodes(const components::frmPickList& w) {
    QStringList codes;
    // Row 0 is left out: the items start at row 1, with their code in column 0.
    for (int r = 1; r < w.grdList->Rows(); ++r)
        codes << w.grdList->TextMatrix(r, 0);
    return codes;
}

TEST_F(CodeSearchTest, ATypedCodeFindsItsItemWithoutAList) {
    // The blanks round the text are ignored, so " 1001 " matches code 1001.
    EXPECT_TRUE(cs.SearchListing(" 1001 ", csLaboratory));
    EXPECT_EQ(cs.LABExamRecord.ResultCode, "1001");
    EXPECT_EQ(cs.LABExamRecord.LabExam, "COMPLETE BLOOD COUNT (CBC)");
    EXPECT_EQ(cs.LABExamRecord.LabSectionID, "1");
    EXPECT_EQ(cs.LABExamRecord.RateA, Money::parse("250"));
    EXPECT_EQ(cs.LABExamRecord.Rate("G"), Money::parse("300"));
    EXPECT_EQ(cs.LABExamRecord.RateJ, Money()); // a missing rate is 0
    // The rate letter is matched by its case: G gives 300 above, while g matches no rate and gives
    // zero.
    EXPECT_EQ(cs.LABExamRecord.Rate("g"), Money());

    EXPECT_TRUE(cs.SearchListing("2001", csXRay));
    EXPECT_EQ(cs.XRayExamRecord.XrayExam, "CHEST PA");
    EXPECT_EQ(cs.XRayExamRecord.RateB, Money::parse("410"));

    // Codes compare without regard to letter case; the record holds the code as the list holds it.
    EXPECT_TRUE(cs.SearchListing("d001", csDoctor));
    EXPECT_EQ(cs.DoctorRecord.ResultCode, "D001");
    EXPECT_EQ(cs.DoctorRecord.LastName, "SANTOS");
    EXPECT_EQ(cs.DoctorRecord.MiddleName, "REYES");

    EXPECT_TRUE(cs.SearchListing("02", csDosage));
    EXPECT_EQ(cs.DosageRecord.Frequency, "2");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CodeSearchTest, OtherRevenuesAreSearchedInTheDepartmentNamed) {
    // 9001 exists under both WC and MI, so the section set here decides which item is found. The
    // blank after WC does not stop the match.
    cs.OtherSectionID = "WC ";
    EXPECT_TRUE(cs.SearchListing("9001", csOtherRevenue));
    EXPECT_EQ(cs.OtherRevenueRecord.OtherRevenue, "PAP SMEAR");
    cs.OtherSectionID = "MI";
    EXPECT_TRUE(cs.Searcher("9001", csOtherRevenue));
    EXPECT_EQ(cs.OtherRevenueRecord.OtherRevenue, "MRI BRAIN");
    // RateH is not among the columns Items fills, and it reads as 0.
    EXPECT_EQ(cs.OtherRevenueRecord.RateH, Money::parse("0"));
    EXPECT_EQ(cs.OtherRevenueRecord.RateA, Money::parse("9000"));
    cs.OtherSectionID = "XR";
    EXPECT_FALSE(cs.SearchListing("9001", csOtherRevenue)); // not an x-ray item, and nothing like it
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CodeSearchTest, NothingMatchingMeansNoListAndNotFound) {
    struct Case {
        const char* text;
        int kind;
    } cases[] = {
        {"9999", csLaboratory},  // no such code or name
        {"1003", csLaboratory},  // an inactive item
        {"SANTIAGO", csDoctor},  // an inactive doctor
        {"10_", csLaboratory},   // wildcards are taken as typed
        {"1001", csXRay},        // another department's code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A marker that a failed search has to leave in place. It goes into the laboratory record
        // on each round, also when the search is for a doctor or an x-ray.
        cs.LABExamRecord.LabExam = "unchanged";
        EXPECT_FALSE(cs.SearchListing(c.text, c.kind));
        EXPECT_EQ(cs.LABExamRecord.LabExam, "unchanged");
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CodeSearchTest, ANameFragmentOpensTheListNarrowedAsTheUserTypes) {
    QStringList opened, narrowed;
    QString caption;
    dialogs.onModal([&](QWidget* w) {
        auto& list = pickList(w);
        caption = list.windowTitle();
        opened = listedCodes(list);
        EXPECT_EQ(list.txtSearch->text(), "cbc");
        // The typing is added to the text already in the box, giving "cbc with". Only CBC WITH
        // PLATELET COUNT contains that, so the list shrinks from two rows to one and Enter takes
        // 1002.
        testsupport::type(list.txtSearch, " with");
        narrowed = listedCodes(list);
        testsupport::pressEnter(list.txtSearch);
    });
    EXPECT_TRUE(cs.SearchListing("cbc", csLaboratory));
    EXPECT_EQ(caption, "Laboratory Examinations");
    // The fragment may stand anywhere in the name: 1002 begins with CBC, while 1001 has it at the
    // end, in brackets.
    EXPECT_EQ(opened, (QStringList{"1002", "1001"})); // by name; the inactive one is not offered
    EXPECT_EQ(narrowed, QStringList{"1002"});
    EXPECT_EQ(cs.LABExamRecord.ResultCode, "1002");
    EXPECT_EQ(cs.LABExamRecord.RateA, Money::parse("320"));
}

TEST_F(CodeSearchTest, TheListIsWorkedFromTheKeyboard) {
    // Down arrow moves through the list while the typing goes on in the box; a percent sign is text.
    dialogs.onModal([&](QWidget* w) {
        auto& list = pickList(w);
        EXPECT_EQ(listedCodes(list), (QStringList{"01", "03", "02"}));
        // By name the rows are 01, 03, 02. The selection starts on 01, two presses reach 02, the
        // third has nowhere to go, and Up returns to 03. Had the third press wrapped to the top,
        // Up could not end on 03.
        testsupport::pressKey(list.txtSearch, ui::vbKeyDown);
        testsupport::pressKey(list.txtSearch, ui::vbKeyDown);
        testsupport::pressKey(list.txtSearch, ui::vbKeyDown); // stays on the last row
        testsupport::pressKey(list.txtSearch, ui::vbKeyUp);
        testsupport::pressEnter(list.txtSearch);
    });
    EXPECT_TRUE(cs.SearchListing("", csDosage)); // an empty text lists every dosage
    EXPECT_EQ(cs.DosageRecord.ResultCode, "03");

    dialogs.onModal([&](QWidget* w) {
        auto& list = pickList(w);
        // Codes 1001 and 1002 begin with 10 as well, but only the item with the text 10% in its
        // name is offered.
        EXPECT_EQ(listedCodes(list), QStringList{"1010"});
        testsupport::dblClickCell(list.grdList, 1, 1);
    });
    EXPECT_TRUE(cs.SearchListing("10%", csLaboratory));
    EXPECT_EQ(cs.LABExamRecord.LabExam, "GLUCOSE 10% LOAD");

    // Esc leaves the list: nothing found, the record as it was.
    dialogs.onModal([&](QWidget* w) { testsupport::pressEsc(pickList(w).txtSearch); });
    // SANTIAGO is inactive, so san fits SANTOS alone. Even a single match is offered in the list
    // and not taken by itself.
    EXPECT_FALSE(cs.SearchListing("san", csDoctor));
    EXPECT_EQ(cs.DoctorRecord.ResultCode, "");

    // Typing away every match leaves nothing to choose: Enter does nothing, the list stays open.
    dialogs.onModal([&](QWidget* w) {
        auto& list = pickList(w);
        testsupport::type(list.txtSearch, "zz");
        EXPECT_FALSE(list.cmdOK->isEnabled());
        testsupport::pressEnter(list.txtSearch);
        EXPECT_TRUE(list.isVisible());
        // Cancel ends the modal list. Without it the list would stay open and the search below
        // would not return.
        testsupport::click(list.cmdCancel);
    });
    EXPECT_FALSE(cs.SearchListing("cruz", csDoctor));
}

TEST_F(CodeSearchTest, DoctorsAreListedByNameAndWithoutSearchModeTheListAlwaysOpens) {
    QStringList rows;
    dialogs.onModal([&](QWidget* w) {
        auto& list = pickList(w);
        // MiddleName is NULL for this doctor, and the name column simply ends after the first
        // name.
        rows = testsupport::gridRow(list.grdList, 1);
        testsupport::pressEnter(list.grdList);
    });
    // With SearchMode on, an exact code is taken directly, as 1001 is in the first test. Switched
    // off, an exact code opens the list too, which the single recorded message confirms.
    cs.SearchMode = false;
    EXPECT_TRUE(cs.SearchListing("D002", csDoctor));
    EXPECT_EQ(rows, (QStringList{"D002", "CRUZ, MARIA", "PEDIATRICS"}));
    EXPECT_EQ(cs.DoctorRecord.FirstName, "MARIA");
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(CodeSearchTest, SearcherTakesOnlyAnExactCodeAndUnknownKindsAreRefused) {
    // SearchListing opens a list for cbc; Searcher does not fall back on names and returns false
    // without a dialog.
    EXPECT_FALSE(cs.Searcher("cbc", csLaboratory));
    EXPECT_TRUE(cs.Searcher("1002", csLaboratory));
    EXPECT_TRUE(dialogs.messages().empty());
    // An unknown kind is an error raised to the caller, unlike text that finds nothing, which
    // returns false.
    EXPECT_THROW(cs.SearchListing("1001", 99), db::Error);
    // No Connection is set here, and the search raises db::Error instead of reporting that nothing
    // was found.
    clsCodeSearch unconnected;
    EXPECT_THROW(unconnected.SearchListing("1001", csLaboratory), db::Error);
}

} // namespace
