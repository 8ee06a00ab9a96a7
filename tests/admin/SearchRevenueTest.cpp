// The revenue search: which codes it lists for a text, and the window as the user types, moves and selects.
#include "admin/SearchRevenue.h"
#include "admin/AuditReportFixture.h"
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmSearchRevenue.h"
#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

using reporttest_admin::RevenuesSql;
using testsupport::Rows;

namespace {

Rows sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The user's codes with access on whose name begins with the text or whose code is the text; "%" and "_"
// stand for themselves.
TEST(SearchRevenueList, CodesOfTheUserWithAccessOn) {
    auto c = coretest::hospital(RevenuesSql);
    struct Case {
        const char* text;
        Rows listed;
    } cases[] = {
        {"",
         {{"DS", "LB_SPECIAL"},
          {"DT", "LBXSPECIAL"},
          {"LB", "LABORATORY"},
          {"PC", "100% CHARGES"},
          {"RX", "RADIOLOGY EXTRAS"},
          {"XR", "X-RAY"}}},
        {"LB", {{"DS", "LB_SPECIAL"}, {"DT", "LBXSPECIAL"}, {"LB", "LABORATORY"}}},
        {"X", {{"XR", "X-RAY"}}},
        {"XR", {{"XR", "X-RAY"}}},
        {"lab", {{"LB", "LABORATORY"}}},
        {"LB_", {{"DS", "LB_SPECIAL"}}},
        {"%", {}},
        {"100%", {{"PC", "100% CHARGES"}}},
        {"CT", {}}, // another user's code
        {"US", {}}, // the user's, with access off
        {"ULTRA", {}},
        {"ZZ", {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(sorted(testsupport::rowsOf(SearchRevenue::LoadRevenueList(*c, "E100", k.text))), k.listed)
            << "text \"" << k.text << "\"";
}

// The code typed exactly first, then by name: Enter takes the top row.
TEST(SearchRevenueList, TheExactCodeFirstThenByName) {
    auto c = coretest::hospital(RevenuesSql + R"SQL(
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'EC', 'EYE CARE', 'Y', 1), ('E100', 'EY', 'ENDOSCOPY', 'Y', 1), ('E100', 'EA', 'EYE ANNEX', 'Y', 1);
)SQL");
    struct Case {
        const char* text;
        Rows listed;
    } cases[] = {
        {"EY", {{"EY", "ENDOSCOPY"}, {"EA", "EYE ANNEX"}, {"EC", "EYE CARE"}}},
        {"E", {{"EY", "ENDOSCOPY"}, {"EA", "EYE ANNEX"}, {"EC", "EYE CARE"}}},
        {"LB", {{"LB", "LABORATORY"}, {"DS", "LB_SPECIAL"}, {"DT", "LBXSPECIAL"}}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(testsupport::rowsOf(SearchRevenue::LoadRevenueList(*c, "E100", k.text)), k.listed)
            << "text \"" << k.text << "\"";
}

class SearchRevenueWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        coretest::signInAs(coretest::hospital(RevenuesSql), "E100");
        dialog_ = &frmAuditReport::get();
        dialog_->setSettingType("Audit");
        dialog_->OpenAfresh();
        testsupport::click(dialog_->optSingle);
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The search as the dialog opens it, with the code box holding the text.
    frmSearchRevenue& opened(const QString& revenueBox) {
        dialog_->txtRevenueID->setText(revenueBox);
        frmSearchRevenue& w = frmSearchRevenue::get();
        w.show();
        return w;
    }
    Rows listed(frmSearchRevenue& w) {
        Rows rows = testsupport::gridRows(w.grdDispWindow);
        rows.erase(rows.begin());
        for (QStringList& r : rows)
            r.removeFirst();
        return sorted(rows);
    }

    frmAuditReport* dialog_ = nullptr;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(SearchRevenueWindow, OpensOnTheDialogsCodeWithItsListFormatted) {
    frmSearchRevenue& w = opened("LB");
    EXPECT_EQ(w.windowTitle(), "Search Revenue");
    EXPECT_EQ(listed(w), (Rows{{"DS", "LB_SPECIAL"}, {"DT", "LBXSPECIAL"}, {"LB", "LABORATORY"}}));
    ui::FlexGrid* g = w.grdDispWindow;
    EXPECT_EQ(testsupport::gridRow(g, 0).mid(1), (QStringList{"RevenueID", "RevenueName"}));
    for (int c = 1; c <= 2; ++c) {
        g->setRow(0);
        g->setCol(c);
        EXPECT_TRUE(g->CellFontBold()) << c;
    }
    EXPECT_EQ(g->ColWidth(0), 500);
    EXPECT_EQ(g->ColWidth(1), 1200);
    EXPECT_EQ(g->ColWidth(2), 4400);
    // The first row is current, and its code is in the box.
    EXPECT_EQ(w.txtSearchStr->text(), g->TextMatrix(1, 1));
    EXPECT_TRUE(w.cmdSelect->isEnabled());
}

// The list follows the text after each key; the typed text stays in the box.
TEST_F(SearchRevenueWindow, TypingReloadsWithTheTextAfterTheKey) {
    frmSearchRevenue& w = opened("");
    EXPECT_EQ(listed(w).size(), 6u);
    w.txtSearchStr->clear();
    testsupport::type(w.txtSearchStr, "X");
    EXPECT_EQ(w.txtSearchStr->text(), "X");
    EXPECT_EQ(listed(w), (Rows{{"XR", "X-RAY"}}));
    testsupport::type(w.txtSearchStr, "R");
    EXPECT_EQ(w.txtSearchStr->text(), "XR");
    EXPECT_EQ(listed(w), (Rows{{"XR", "X-RAY"}}));
    testsupport::type(w.txtSearchStr, "\b\b");
    EXPECT_EQ(listed(w).size(), 6u);
}

// An empty list: the text stays, Select is off and Enter selects nothing.
TEST_F(SearchRevenueWindow, AnEmptyListKeepsTheTextAndSelectsNothing) {
    frmSearchRevenue& w = opened("ZZ");
    EXPECT_EQ(w.grdDispWindow->Rows(), 1);
    EXPECT_EQ(w.txtSearchStr->text(), "ZZ");
    EXPECT_FALSE(w.cmdSelect->isEnabled());
    testsupport::pressEnter(w.txtSearchStr);
    EXPECT_TRUE(frmSearchRevenue::loaded());
    EXPECT_EQ(dialog_->txtRevenueID->text(), "ZZ");
    EXPECT_FALSE(dialog_->cmdOK->isEnabled());
    testsupport::type(w.txtSearchStr, "\b\b");
    EXPECT_EQ(listed(w).size(), 6u);
    EXPECT_TRUE(w.cmdSelect->isEnabled());
}

// Row moves write the row's code into the box without reloading; Enter, a double-click or Select hand
// the current row to the dialog; Cancel and Esc hand nothing.
TEST_F(SearchRevenueWindow, MovingAndSelecting) {
    struct Case {
        const char* what;
        std::function<void(frmSearchRevenue&)> act;
        int row; // the row handed over, 0 for none
    } cases[] = {
        {"Enter in the box: the top row",
         [](frmSearchRevenue& w) { testsupport::pressEnter(w.txtSearchStr); }, 1},
        {"Down, then Enter in the grid",
         [](frmSearchRevenue& w) {
             testsupport::pressKey(w.txtSearchStr, Qt::Key_Down);
             EXPECT_EQ(w.grdDispWindow->Row(), w.grdDispWindow->TopRow());
             w.grdDispWindow->setRow(3);
             testsupport::pressEnter(w.grdDispWindow);
         },
         3},
        {"a double-click", [](frmSearchRevenue& w) { testsupport::dblClickCell(w.grdDispWindow, 2, 2); }, 2},
        {"Select",
         [](frmSearchRevenue& w) {
             w.grdDispWindow->setRow(4);
             testsupport::click(w.cmdSelect);
         },
         4},
        {"Cancel",
         [](frmSearchRevenue& w) {
             w.grdDispWindow->setRow(4);
             testsupport::click(w.cmdCancel);
         },
         0},
        {"Esc", [](frmSearchRevenue& w) { testsupport::pressEsc(w.txtSearchStr); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        frmSearchRevenue& w = opened("");
        const int rows = w.grdDispWindow->Rows();
        w.grdDispWindow->setRow(2);
        EXPECT_EQ(w.txtSearchStr->text(), w.grdDispWindow->TextMatrix(2, 1));
        EXPECT_EQ(w.grdDispWindow->Rows(), rows);
        const QStringList chosen =
            k.row ? testsupport::gridRow(w.grdDispWindow, k.row) : QStringList{"", "", ""};
        k.act(w);
        EXPECT_FALSE(frmSearchRevenue::loaded());
        EXPECT_EQ(dialog_->txtRevenueID->text(), chosen[1]);
        EXPECT_EQ(dialog_->txtDescription->text(), chosen[2]);
        EXPECT_EQ(dialog_->cmdOK->isEnabled(), k.row != 0);
        testsupport::flushDeletes();
        TearDown();
        SetUp();
    }
}

// The help tip's picture: the second of the image list first, then the first, in turn, every 500 ms.
TEST_F(SearchRevenueWindow, TheHelpTipBlinks) {
    frmSearchRevenue& w = opened("");
    EXPECT_EQ(w.Timer1->interval(), 500);
    EXPECT_TRUE(w.Timer1->isActive());
    const qint64 first = w.ImageList1[0].cacheKey(), second = w.ImageList1[1].cacheKey();
    EXPECT_NE(first, second);
    for (qint64 expected : {second, first, second}) {
        w.Timer1_Timer();
        EXPECT_EQ(w.Picture1->pixmap().cacheKey(), expected);
    }
}

} // namespace
