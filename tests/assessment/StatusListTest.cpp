/*
 * Drives the assessment status window against a test database, through clicks, typed keys and
 * scripted dialog answers, and checks both the grid and the rows left in the tables. The fixture
 * stores one pending, one paid and one revoked line for user E1 and one line for E2, and the tests
 * locate lines by assessment number. Most tests make a line current, look at which buttons that
 * allows, then trigger the action and compare its messages, the stored status and the audit lines.
 * Dialog answers and modal callbacks have to be set before the click that opens the dialog,
 * because the click runs the whole action.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentStatus.h"
#include "assessment/ui/frmAssessStatus.h"
#include "assessment/ui/frmCashCM.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <functional>

namespace {

using namespace assesstest;

// E1's lines: GC500 pending (newest), GC499 paid on OR-77, GC498 revoked; E2 has one of its own.
class StatusList : public AssessmentTest {
  protected:
    // The state of a line comes from two columns: RecordStatus '0' makes it revoked, while an
    // ORNumber on a line still at '1' makes it paid. The last update builds the hour from
    // TransNum, so that a TransNum of 3 gives 03:00:00 and later inserts sort as newer. The
    // leading zero is fixed, so this holds only while the numbers have a single digit.
    void SetUp() override {
        AssessmentTest::SetUp();
        assess(*conn, "GC498", "X2", "1", "400");
        conn->execute("UPDATE Billing..tbCashAssessment SET RecordStatus = '0' WHERE RefNum = 'GC498'");
        assess(*conn, "GC499", "X1", "2", "600");
        conn->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-77' WHERE RefNum = 'GC499'");
        assess(*conn, "GC500", "L1", "1", "150", "E1", "5001B", "LB");
        assess(*conn, "GC501", "X1", "1", "250", "E2");
        // Newest first: the status list orders by date.
        conn->execute("UPDATE Billing..tbCashAssessment SET TransDate = '2026-03-02 0' || TransNum || ':00:00'");
    }
    // The list is filled when the window opens, so rows a test adds before its first call here are
    // listed without a Refresh. Rows changed afterwards show only after a reload.
    frmAssessStatus& window() { return frmAssessStatus::get(); }
    // Searches from row 1, below the headings, and returns the first match, so a number shared by
    // several lines gives the topmost. An unknown number is recorded as a failure, yet 1 is
    // returned so that the caller can go on with a usable row index.
    int rowOf(const QString& number) {
        auto* g = window().grdTable;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 5) == number)
                return r;
        ADD_FAILURE() << "no row " << number.toStdString();
        return 1;
    }
    // Reads the database and not the grid, so it shows whether a revoke was really stored. A paid
    // line gives "1" just like a pending one; only a revoke changes it to "0".
    QString status(const QString& number) {
        return query(*conn, "SELECT RecordStatus FROM Billing..tbCashAssessment WHERE RefNum = ?", {number})
            .at(0)
            .at(0);
    }
};

TEST_F(StatusList, OpensOnTheUsersOwnLinesWithItsHeadingsAndWidths) {
    auto* g = window().grdTable;
    EXPECT_EQ(window().windowTitle(), "Assessment Status");
    EXPECT_EQ(testsupport::gridRow(g, 0).mid(0, 8),
              (QStringList{"", "TransNum ", "Patient Name ", "Code ", "Description ", "Assessment # ", "Amount ",
                           "Status"}));
    // The heading row plus the three lines of E1; GC501 belongs to E2 and stays out until Refresh.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ((QStringList{g->TextMatrix(1, 2), g->TextMatrix(1, 4), g->TextMatrix(1, 5), g->TextMatrix(1, 6),
                           g->TextMatrix(1, 7)}),
              (QStringList{"DELA CRUZ, JUAN S", "CBC", "GC500", "150.00", "PENDING"}));
    // The amount appears as stored, 600.00, and is not multiplied by the 2 given with it.
    EXPECT_EQ(g->TextMatrix(2, 6), "600.00");
    EXPECT_EQ(g->TextMatrix(2, 7), "PAID");
    EXPECT_EQ(g->TextMatrix(3, 7), "REVOKED");
    // A width of 0 hides a column but keeps its text readable: the transaction number in column 1
    // is hidden, and the revoke test still takes it from there.
    const int widths[] = {250, 0, 4000, 0, 3250, 1250, 1000, 1250, 0, 0, 0};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(g->ColWidth(c), widths[c]) << "column " << c;
    // The window opens on the pending GC500, so Revoke is offered and the credit memo is not.
    // isVisibleTo asks whether the button would show along with its window, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window().cmdRevoke->isVisibleTo(&window()));
    EXPECT_FALSE(window().cmdCM->isVisibleTo(&window()));

    // Refresh lists every user's lines; the search finds the user's own by number.
    testsupport::click(window().cmdRefresh);
    EXPECT_EQ(g->Rows(), 5);
    // The blanks around the number must not spoil the match.
    testsupport::type(window().txtSearch, " GC499 \r");
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 5), "GC499");
    EXPECT_EQ(g->ColWidth(2), 4000);
}

TEST_F(StatusList, LinesAreNamedByTheirPriceListMedicineOrRevenue) {
    conn->execute("INSERT INTO Inventory..tbInvMaster (ItemID, DrugName) VALUES ('2001', 'BIOGESIC 500MG TAB'); "
                  "INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('MS', 'MISCELLANEOUS')");
    assess(*conn, "GC502", "2001", "3", "16.5", "E1", "5001B", "PH");
    // Without an item code the line can only be named by its revenue, here MS. It shares GC502
    // with the medicine, which is why the names below are compared together with their numbers.
    assess(*conn, "GC502", "", "1", "75", "E1", "5001B", "MS");
    auto* g = window().grdTable;
    QStringList named;
    for (int r = 1; r < g->Rows(); ++r)
        named << g->TextMatrix(r, 5) + " " + g->TextMatrix(r, 4);
    EXPECT_EQ(named, (QStringList{"GC502 MISCELLANEOUS", "GC502 BIOGESIC 500MG TAB", "GC500 CBC", "GC499 CHEST PA",
                                  "GC498 SKULL AP"}));
}

TEST_F(StatusList, ButtonsFollowTheStatusOfTheClickedLineAndTheCreditMemoSwitch) {
    struct Case {
        const char* number;
        const char* switchRow; // Status of row '2', or nullptr for no row
        // In order: Revoke visible, Revoke enabled, credit memo visible, credit memo enabled. A
        // revoked line keeps Revoke visible but disabled, while a paid line hides it and shows the
        // credit memo only if the switch is '1'; a missing row counts as off.
        AssessmentStatus::Buttons expected;
    } cases[] = {
        {"GC500", "1", {true, true, false, false}},   {"GC498", "1", {true, false, false, false}},
        {"GC499", "1", {false, false, true, true}},   {"GC499", "0", {false, false, false, false}},
        {"GC499", nullptr, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " switch " + (c.switchRow ? c.switchRow : "missing"));
        // Clears the row of the previous case, so that the nullptr case really runs without one.
        conn->execute("DELETE FROM Clinical_Area..tblGenericSettings");
        if (c.switchRow)
            conn->execute("INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('2', ?)",
                          {QString::fromUtf8(c.switchRow)});
        // Set to true beforehand, so that a false after the click can only come from the switch
        // having been read again.
        Module1.AllowCashCreditMemo = true;
        testsupport::clickCell(window().grdTable, rowOf(c.number), 2);
        const AssessmentStatus::Buttons shown{window().cmdRevoke->isVisibleTo(&window()),
                                              window().cmdRevoke->isEnabled(),
                                              window().cmdCM->isVisibleTo(&window()), window().cmdCM->isEnabled()};
        EXPECT_EQ(shown, c.expected);
        if (QString(c.number) == "GC499") {
            EXPECT_EQ(Module1.AllowCashCreditMemo, c.switchRow && QString(c.switchRow) == "1");
        }
    }
    // Only the two words in capitals are states of their own.
    for (const char* text : {"pending", "Revoked", "PAID", "", "CANCELLED"})
        EXPECT_EQ(AssessmentStatus::StatusOf(text), AssessmentStatus::Status::Paid) << text;
    // Surrounding blanks are ignored, although the case of the letters is not.
    EXPECT_EQ(AssessmentStatus::StatusOf(" PENDING "), AssessmentStatus::Status::Pending);
}

TEST_F(StatusList, MovingOntoAPaidLineDisablesRevokeSoEnterAndDoubleClickDoNothing) {
    auto* g = window().grdTable;
    testsupport::clickCell(g, rowOf("GC500"), 2);
    g->setRow(rowOf("GC499")); // the arrow key moves the current row
    EXPECT_FALSE(window().cmdRevoke->isEnabled());
    testsupport::pressEnter(g);
    // The double-click first makes the revoked line current, and Revoke has to stay disabled there
    // too. No answer is queued, since no question may appear.
    testsupport::dblClickCell(g, rowOf("GC498"), 2);
    EXPECT_TRUE(dialogs.messages().empty());
    g->setRow(rowOf("GC500"));
    EXPECT_TRUE(window().cmdRevoke->isEnabled());
    EXPECT_EQ(status("GC498"), "0");
    EXPECT_EQ(status("GC499"), "1");
}

// A search or Refresh puts the current row on the first line it lists: Revoke follows that line as after
// any move, so Enter or a double-click on a paid or revoked line revokes nothing, and a pending one is
// offered again.
TEST_F(StatusList, RevokeFollowsTheLineASearchOrRefreshMovesOnto) {
    // The steps build on each other: each starts from the list and current row the previous one
    // left, so their order matters.
    auto* g = window().grdTable;
    testsupport::clickCell(g, rowOf("GC500"), 2);
    ASSERT_TRUE(window().cmdRevoke->isEnabled());
    const struct {
        const char* what;
        std::function<void()> load;
        const char* current; // the assessment number of the current line, "" for an empty list
        bool revoke;
    } steps[] = {
        {"a search onto a paid line", [&] { testsupport::type(window().txtSearch, "GC499\r"); }, "GC499",
         false},
        {"a search onto a pending line", [&] { testsupport::type(window().txtSearch, "GC500\r"); }, "GC500",
         true},
        {"a search onto a revoked line", [&] { testsupport::type(window().txtSearch, "GC498\r"); }, "GC498",
         false},
        {"a search that finds nothing", [&] { testsupport::type(window().txtSearch, "GC9\r"); }, "", false},
        {"Refresh onto a pending line", [&] { testsupport::click(window().cmdRefresh); }, "GC501", true},
        {"Refresh onto a line paid meanwhile",
         [&] {
             // The payment is made behind the window's back, so the line that was pending one step
             // earlier must lose Revoke on the reload.
             conn->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-80' WHERE RefNum = 'GC501'");
             testsupport::click(window().cmdRefresh);
         },
         "GC501", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Selects the old search text so that the next number replaces it and is not appended to
        // it.
        window().txtSearch->selectAll();
        step.load();
        // With an empty list the current row lies above the first data row; reading column 5 there
        // would return the heading, so an empty string is compared.
        EXPECT_EQ(g->Row() >= g->FixedRows() ? g->TextMatrix(g->Row(), 5) : QString(), QString(step.current));
        EXPECT_EQ(window().cmdRevoke->isEnabled(), step.revoke);
        if (!step.revoke) {
            testsupport::pressEnter(g);
            if (g->Rows() > 1)
                testsupport::dblClickCell(g, g->Row(), 2);
            EXPECT_TRUE(dialogs.messages().empty());
        }
    }
    // From the paid line onto the pending one below it.
    g->setRow(rowOf("GC500"));
    EXPECT_TRUE(window().cmdRevoke->isEnabled());
    // GC499 and GC501 would read "0" had Enter or the double-click revoked them. GC498 was "0"
    // from the start, so for that line the proof is the absence of any message above.
    EXPECT_EQ(status("GC499"), "1");
    EXPECT_EQ(status("GC498"), "0");
    EXPECT_EQ(status("GC501"), "1");
}

TEST_F(StatusList, RevokeAsksRevokesWritesTheAuditLineAndReloadsTheUsersOwnList) {
    // Brings E2's line into the list, making five rows, so that the count of four after the revoke
    // tells the user's own list from the refreshed one.
    testsupport::click(window().cmdRefresh);
    testsupport::clickCell(window().grdTable, rowOf("GC500"), 2);
    // Kept before the revoke because the reload rebuilds the grid, and the audit line must name
    // this transaction.
    const QString trans = window().grdTable->TextMatrix(window().grdTable->Row(), 1);

    dialogs.answer(ui::vbNo);
    testsupport::click(window().cmdRevoke);
    EXPECT_EQ(status("GC500"), "1");
    EXPECT_TRUE(audit().empty());

    dialogs.clear();
    dialogs.answer(ui::vbYes);
    // A double-click on a pending line takes the same path as the Revoke button, question
    // included.
    testsupport::dblClickCell(window().grdTable, rowOf("GC500"), 2);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].prompt, "Are you sure to revoke the assessment entry?");
    EXPECT_EQ(dialogs.messages()[0].icon, ui::vbQuestion);
    EXPECT_EQ(dialogs.messages()[0].buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.messages()[0].title, "");
    EXPECT_EQ(dialogs.messages()[1].prompt, "Assessment has been revoked.");
    EXPECT_EQ(dialogs.messages()[1].icon, ui::vbInformation);
    EXPECT_EQ(status("GC500"), "0");
    EXPECT_EQ(audit(), (Rows{{"E1", "Cancel Assessment : " + trans + ";"}}));
    // The reload is the user's own list, not the refreshed one.
    EXPECT_EQ(window().grdTable->Rows(), 4);
    EXPECT_EQ(window().grdTable->TextMatrix(rowOf("GC500"), 7), "REVOKED");
}

TEST_F(StatusList, ARevokeRefusedBecauseTheLineWasPaidMeanwhileSaysSoAndWritesNothing) {
    testsupport::clickCell(window().grdTable, rowOf("GC500"), 2);
    // Paid after the line was clicked: the grid still says PENDING and Revoke is still enabled, so
    // the refusal has to come from the stored state at the time of the revoke.
    conn->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-78' WHERE RefNum = 'GC500'");
    dialogs.answer(ui::vbYes);
    testsupport::click(window().cmdRevoke);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].prompt, "Assessment was not revoked: it has been paid or revoked meanwhile.");
    EXPECT_EQ(dialogs.messages()[1].icon, ui::vbExclamation);
    EXPECT_EQ(status("GC500"), "1");
    EXPECT_TRUE(audit().empty());
    // The list is reloaded after a refusal as well, so the user sees why it was refused.
    EXPECT_EQ(window().grdTable->TextMatrix(rowOf("GC500"), 7), "PAID");
}

TEST_F(StatusList, ReprintPreviewsACashCopyOfAnyLineWithItsAuditLine) {
    // A pending line's slip lists its item; a revoked line's slip has none left to list.
    const std::pair<const char*, const char*> cases[] = {{"GC500", "CBC"},
                                                         {"GC498", "No charges under this slip number."}};
    for (const auto& [number, listed] : cases) {
        SCOPED_TRACE(number);
        QString caption, slipText;
        QStringList values;
        // The callback runs while the viewer is open and copies what it needs from the current
        // report; the checks follow once the click has returned.
        dialogs.onModal([&](QWidget* viewer) {
            caption = viewer->windowTitle();
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                values << f.CurrentValue().toString();
            slipText = Module1.CurrentReport->Build()->Body().toPlainText();
        });
        testsupport::clickCell(window().grdTable, rowOf(number), 2);
        testsupport::click(window().cmdReprint);
        EXPECT_EQ(caption, "Print ChargeSlip");
        EXPECT_EQ(values, (QStringList{"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", number, "CASH", "1",
                                       "REPRINT COPY"}));
        EXPECT_TRUE(slipText.contains("REPRINT COPY")) << slipText.toStdString();
        EXPECT_TRUE(slipText.contains(listed)) << slipText.toStdString();
        // The patient of the lines, by the patient's record.
        EXPECT_TRUE(slipText.contains("DELA CRUZ, JUAN S")) << slipText.toStdString();
        EXPECT_FALSE(slipText.contains("JUAN S,")) << slipText.toStdString();
    }
    // Checked once after both passes: each reprint adds one line, in the order made, even when the
    // slip has no charges left.
    EXPECT_EQ(audit(), (Rows{{"E1", "Re-Print Assessment Slip : GC500"}, {"E1", "Re-Print Assessment Slip : GC498"}}));
}

TEST_F(StatusList, CashCreditMemoOpensOnTheReceiptOfThePaidLine) {
    // The credit memo needs a paid line and the switch set to '1', so this test also relies on the
    // switch row the fixture provides.
    testsupport::clickCell(window().grdTable, rowOf("GC499"), 2);
    ASSERT_TRUE(window().cmdCM->isEnabled());
    dialogs.onModal([](QWidget* w) {
        auto* cm = qobject_cast<frmCashCM*>(w);
        // A failed ASSERT here leaves only the callback, not the test, but it does keep the lines
        // below from using a null window.
        ASSERT_NE(cm, nullptr);
        EXPECT_EQ(cm->IdNum, "5001B");
        EXPECT_EQ(cm->ORNumber, "OR-77");
        EXPECT_EQ(cm->lblPatient[0]->text(), " DELA CRUZ, JUAN S");
        EXPECT_EQ(cm->lblPatient[1]->text(), " OR-77");
        // The heading row plus the single line paid on OR-77.
        ASSERT_EQ(cm->mshFlexCashCM->Rows(), 2);
        EXPECT_EQ(cm->mshFlexCashCM->TextMatrix(1, 4), "CHEST PA");
    });
    testsupport::click(window().cmdCM);
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

} // namespace
