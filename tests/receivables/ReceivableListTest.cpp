/*
 * Drives the late-charge patient search window as a user would, with clicks and keystrokes over a
 * freshly built hospital database, then reads back the grid, the dialogs raised and the values
 * left in Module1. Windows are reached through get(), so a test and the code it exercises work on
 * the same instance, and closing them after each test keeps one test's selection out of the next.
 * Opening a row records the patient in Module1 and shows the entry window, which is why both are
 * checked.
 */
#include "ReceivablesFixture.h"
#include "core/Module1.h"
#include "shell/ui/frmGenMain.h"
#include "receivables/ui/frmReceivable.h"
#include "receivables/ui/frmReceivableEntry.h"

#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::cell;
using testsupport::gridRow;

namespace {

class ReceivableListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql);
        coretest::signInAs(conn);
    }
    // The flush comes after the closing, so deletions queued by the closing windows are carried
    // out before the next test starts.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }

    // Searches as a user does: the option is clicked before the text is typed, because choosing an
    // option empties the search box. The added carriage return stands for Enter and starts the
    // search.
    frmReceivable& search(int option, const QString& text) {
        frmReceivable& w = frmReceivable::get();
        testsupport::click(w.Option1[option]);
        testsupport::type(w.txtSearch, text + "\r");
        return w;
    }

    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(ReceivableListTest, FindsPatientsWithLateChargesByLastNameOrIdNumber) {
    struct Case {
        int option;
        const char* typed;
        const char* mode;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        // Typed in lower case, shown and searched in upper case; H1003 has no late charges.
        {0, "dela", "A",
         {{"", "H1001", "300001", "DELA CRUZ , JUAN  SANTOS", "11/02/2026 08:30:00 AM", "11/09/2026 02:00:00 PM", "I"},
          {"", "H1002", "400001B", "DELA PAZ, MARIA LOPEZ", "11/20/2026 10:00:00 AM", "11/20/2026 04:00:00 PM",
           "O"}}},
        {1, "4000", "B",
         {{"", "H1002", "400001B", "DELA PAZ, MARIA LOPEZ", "11/20/2026 10:00:00 AM", "11/20/2026 04:00:00 PM",
           "O"}}},
    };
    // Both cases run in the same window, so the second also shows that a new search replaces the
    // old list: three grid rows, header included, become two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmReceivable& w = search(c.option, c.typed);
        EXPECT_EQ(w.txtSearch->text(), QString(c.typed).toUpper());
        EXPECT_EQ(Module1.ReceivableSearchMode, c.mode);
        EXPECT_EQ(gridRow(w.mshflexList, 0),
                  (QStringList{"", "Hospnum # ", "Idnum.# ", " PatientName ", "AdmDate ", "DcrDate  ", ""}));
        // A wrong count ends the test here, since the loop below reads one grid row for each
        // expected patient.
        ASSERT_EQ(w.mshflexList->Rows(), static_cast<int>(c.rows.size()) + 1);
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(gridRow(w.mshflexList, static_cast<int>(r) + 1), c.rows[r]);
        EXPECT_EQ(w.mshflexList->ColWidth(0), 0);
        EXPECT_EQ(w.mshflexList->ColWidth(3), 4500);
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ReceivableListTest, RefusalsLeaveTheListAsTheyDescribe) {
    frmReceivable& w = frmReceivable::get();
    // No option chosen: nothing is searched.
    testsupport::click(w.cmdSearch);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Selection is Empty!"});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "");

    search(0, "DELA P");
    // Only DELA PAZ matches this text, so the header and one patient make two rows.
    ASSERT_EQ(w.mshflexList->Rows(), 2);
    // Nobody found: the header row and one empty row stay.
    dialogs.clear();
    testsupport::type(w.txtSearch, "Z\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"No Patient Found."});
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    // Two rows is also what the single match gave, so the count alone proves little; the blank
    // cell checked below shows that the patient is gone.
    EXPECT_EQ(w.mshflexList->Rows(), 2);
    EXPECT_EQ(w.mshflexList->Cols(), 10);
    EXPECT_EQ(cell(w.mshflexList, 1, 1), "");
    EXPECT_EQ(cell(w.mshflexList, 0, 1), "Hospnum # ");
}

TEST_F(ReceivableListTest, ChoosingAnOptionEmptiesTheSearchBox) {
    frmReceivable& w = search(0, "DELA");
    testsupport::click(w.Option1[1]);
    EXPECT_EQ(w.txtSearch->text(), "");
}

TEST_F(ReceivableListTest, DoubleClickOpensTheEntryWindowForThatPatientOnly) {
    frmReceivable& w = search(0, "DELA");
    // Grid row 0 is the header, so row 2 is the second match, DELA PAZ.
    testsupport::dblClickCell(w.mshflexList, 2, 3);
    EXPECT_EQ(Module1.ReceivableHospNum, "H1002");
    EXPECT_EQ(Module1.ReceivableIdNum, "400001B");
    EXPECT_EQ(Module1.ReceivablePatientType, "O");
    EXPECT_TRUE(Module1.TransactionMode[1]);
    ASSERT_TRUE(frmReceivableEntry::loaded());
    EXPECT_TRUE(frmReceivableEntry::get().isVisible());
    EXPECT_EQ(frmReceivableEntry::get().txtLastName->text(), "DELA PAZ");
    EXPECT_TRUE(frmReceivable::loaded());

    // A second patient is recorded, but the open window keeps charging the first.
    testsupport::dblClickCell(w.mshflexList, 1, 1);
    // Module1 follows the latest double click while the open window holds on to its own patient,
    // so from here on the two name different patients.
    EXPECT_EQ(Module1.ReceivableIdNum, "300001");
    EXPECT_EQ(frmReceivableEntry::get().txtId->text(), "400001B");
    EXPECT_EQ(frmReceivableEntry::get().txtLastName->text(), "DELA PAZ");
}

TEST_F(ReceivableListTest, EnterOnARowOpensItAsADoubleClickDoes) {
    frmReceivable& w = search(0, "DELA");
    // Enter acts on the grid's current row, so the row is set before the key is pressed.
    w.mshflexList->setRow(2);
    testsupport::pressEnter(w.mshflexList);
    EXPECT_EQ(Module1.ReceivableHospNum, "H1002");
    ASSERT_TRUE(frmReceivableEntry::loaded());
    EXPECT_EQ(frmReceivableEntry::get().txtLastName->text(), "DELA PAZ");
}

TEST_F(ReceivableListTest, DoubleClickOnAnEmptyListOpensNothing) {
    // A search without a match leaves one blank row under the header, and that row is the one
    // double-clicked below.
    frmReceivable& w = search(0, "NOBODY");
    testsupport::dblClickCell(w.mshflexList, 1, 1);
    EXPECT_FALSE(frmReceivableEntry::loaded());
    EXPECT_EQ(Module1.ReceivableHospNum, "");
}

TEST_F(ReceivableListTest, MainWindowOpensTheListWithoutASelectedPatient) {
    frmGenMain& main = frmGenMain::get();
    ASSERT_TRUE(main.txtHospNum->text().isEmpty());
    main.cmdReceivables->click();
    ASSERT_TRUE(frmReceivable::loaded());
    EXPECT_TRUE(frmReceivable::get().isVisible());
    EXPECT_EQ(frmReceivable::get().Caption(), "Receivable List");
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace
