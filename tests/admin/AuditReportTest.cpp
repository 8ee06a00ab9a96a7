// The report dialog: its opening per report family, the scope, the period rules, the six reports with
// the values their templates receive, an edited revenue code, and a template that cannot be opened.
#include "admin/AuditReport.h"
#include "admin/AuditReportFixture.h"
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmSearchRevenue.h"
#include "core/ui/frmReportViewer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using reporttest_admin::RevenuesSql;

namespace {

// PeriodValid takes the server's date as an argument, so the cases stand on a fixed 15 March 2025
// and give the same answer on any day. Equal dates pass on both sides of the rule. With an end of
// 16 March the period is refused even though its start, 15 March, is not after it.
TEST(AuditReportPeriod, EndNotAfterTheServersDateAndStartNotAfterEnd) {
    const QDate today(2025, 3, 15);
    struct Case {
        const char* what;
        QDate start, end;
        bool valid;
    } cases[] = {
        {"both the server's date", today, today, true},
        {"a month up to today", QDate(2025, 2, 15), today, true},
        {"equal dates in the past", QDate(2025, 1, 2), QDate(2025, 1, 2), true},
        {"across the new year", QDate(2024, 12, 31), QDate(2025, 1, 1), true},
        {"start after end", QDate(2025, 3, 2), QDate(2025, 3, 1), false},
        {"start after end across the year", QDate(2025, 1, 1), QDate(2024, 12, 31), false},
        {"end after the server's date", today, today.addDays(1), false},
        {"both after the server's date", today.addDays(1), today.addDays(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AuditReport::PeriodValid(today, c.start, c.end), c.valid) << c.what;
}

// The template, the values in the template's order and the caption of each family and scope; an income
// report over all revenues has none.
TEST(AuditReportCall, SixReportsAndTheirValues) {
    // The Printer holds the user's code and name, then the hospital's name and address. Each
    // template takes these in its own order: the audit over all revenues has the user's code
    // third, the summary over all revenues has it first, and the income reports take neither the
    // code nor the user's name.
    const AuditReport::Printer p{"E100", "Reyes, Ana Cruz", "St. Anne", "12 Rizal Avenue"};
    const QDate start(2025, 3, 1), end(2025, 3, 31);
    struct Case {
        QString type, scope, file;
        QStringList values;
        QString caption;
    } cases[] = {
        {"Audit",
         "A",
         "\\Reports\\AllRevenueTransactions.rpt",
         {"2025/03/01", "2025/03/31", "E100", "St. Anne", "12 Rizal Avenue", "Audit Report",
          "Reyes, Ana Cruz"},
         "Audit Report"},
        {"Audit",
         "B",
         "\\Reports\\PerRevenueTransactions.rpt",
         {"2025/03/01", "2025/03/31", "LB", "Reyes, Ana Cruz", "St. Anne", "12 Rizal Avenue",
          "LABORATORY AUDIT REPORT"},
         "Audit Report"},
        {"Summary",
         "A",
         "\\Reports\\AllRevenueSummary.rpt",
         {"E100", "2025/03/01", "2025/03/31", "St. Anne", "12 Rizal Avenue", "Summary Report",
          "Reyes, Ana Cruz"},
         "Audit Report"},
        {"Summary",
         "B",
         "\\Reports\\PerRevenueSummary.rpt",
         {"2025/03/01", "2025/03/31", "LB", "Reyes, Ana Cruz", "St. Anne", "12 Rizal Avenue",
          "LABORATORY SUMMARY REPORT"},
         "Audit Report"},
        {"Income_Detailed",
         "B",
         "\\Reports\\IncomeReport_Detailed.rpt",
         {"2025/03/01", "2025/03/31", "LB", "St. Anne", "12 Rizal Avenue"},
         "Income Report Detailed"},
        {"Income_Summary",
         "B",
         "\\Reports\\IncomeReport_Summary.rpt",
         {"2025/03/01", "2025/03/31", "LB", "St. Anne", "12 Rizal Avenue"},
         "Income Report Summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + " " + c.scope).toStdString());
        // The revenue and its name are trimmed.
        const auto call = AuditReport::ReportFor({c.type, c.scope, start, end, " LB ", " LABORATORY "}, p);
        // The call is an optional and is dereferenced below, so an empty one must end the test
        // here.
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->templateName, c.file);
        QStringList values;
        // The values are compared as texts, which also pins the form of the dates: 1 March 2025
        // has to arrive as 2025/03/01.
        for (const db::Value& v : call->values)
            values << v.toString();
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(call->caption, c.caption);
    }
    // Scope "A" has no income template, so the answer is an empty optional and not a call with an
    // empty file name.
    for (const QString type : {"Income_Detailed", "Income_Summary"})
        EXPECT_FALSE(AuditReport::ReportFor({type, "A", start, end, "", ""}, p).has_value())
            << type.toStdString();
}

// Each test works on a newly built hospital with E100 signed in. The dialog is the single window
// behind frmAuditReport::get(), and loaded() tells whether it is still there, which is how the
// tests see that it closed or stayed.
class AuditReportDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = coretest::hospital(RevenuesSql);
        coretest::signInAs(db_, "E100");
        // These two globals are what the reports print as hospital name and address;
        // EachReportReachesTheViewerWithItsValues expects the same texts among the template's
        // values.
        Module1.HospitalCompany = "St. Anne General Hospital";
        Module1.HospitalAddress = "12 Rizal Avenue, Quezon City";
        // The templates are looked up under the program folder, so the source tree stands in for
        // an installed program. TearDown empties the setting again, because it is global and would
        // reach the next test.
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        // The windows are closed before the deletes are flushed, so that no dialog of this test is
        // left for get() to hand out in the next one.
        coretest::closeEverything();
        testsupport::flushDeletes();
        report::setProgramFolder({});
    }
    // The dialog as the menu opens it, without waiting on it.
    frmAuditReport& opened(const QString& settingType) {
        frmAuditReport& w = frmAuditReport::get();
        // The family goes in before the dialog is opened afresh, since the title, the scopes
        // offered and the state of Ok all depend on it.
        w.setSettingType(settingType);
        w.OpenAfresh();
        w.show();
        return w;
    }
    // Chooses the row of the code in the revenue search that the dialog opens.
    void selectInSearch(const QString& code) {
        // This only queues a handler, which runs when the next modal window opens. It therefore
        // has to be called before the click or key that opens the search. The code is captured by
        // copy because the handler runs after this function has returned.
        dialogs.onModal([code](QWidget* w) {
            auto* search = static_cast<frmSearchRevenue*>(w);
            // The codes stand in column 1 and the scan begins at row 1. Setting the row only marks
            // it; the click on Select below makes the choice.
            for (int r = 1; r < search->grdDispWindow->Rows(); ++r)
                if (search->grdDispWindow->TextMatrix(r, 1) == code)
                    search->grdDispWindow->setRow(r);
            // If no row holds the code, the current row is still the one the search opened on. The
            // check then ends the handler before Select can take a wrong revenue.
            ASSERT_EQ(search->grdDispWindow->TextMatrix(search->grdDispWindow->Row(), 1), code);
            testsupport::click(search->cmdSelect);
        });
    }

    std::shared_ptr<db::Connection> db_;
    // The script belongs to the fixture object, so it outlives the TearDown and SetUp that some
    // tests call between their cases, and its messages add up until clear() is called.
    testsupport::ScriptedDialogs dialogs;
};

// The audit and summary families start on all revenues and can be printed at once. The two income
// families have no report over all revenues, so they open on the single scope and wait for a code.
TEST_F(AuditReportDialog, OpensOnTheServersDateWithTheScopesOfItsFamily) {
    struct Case {
        QString type;
        bool allOffered;
    } cases[] = {{"Audit", true}, {"Summary", true}, {"Income_Detailed", false}, {"Income_Summary", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        frmAuditReport& w = opened(c.type);
        EXPECT_EQ(w.windowTitle(), c.type + " Report");
        for (ui::DatePicker* p : w.dtpPeriod) {
            EXPECT_EQ(p->Date(), QDate::currentDate());
            // The last date the box offers is today, yet a later date can still be typed, as
            // ADateTypedPastTheServersDateIsKeptAsTypedAndRefused shows.
            EXPECT_EQ(p->latest(), QDate::currentDate());
            EXPECT_EQ(p->displayFormat(), "MM/dd/yyyy");
        }
        // Visibility is asked relative to the dialog, so the answer is about the option itself and
        // does not hang on whether the dialog is on the screen.
        EXPECT_EQ(w.optAll->isVisibleTo(&w), c.allOffered);
        EXPECT_EQ(w.optAll->isChecked(), c.allOffered);
        EXPECT_EQ(w.optSingle->isChecked(), !c.allOffered);
        EXPECT_EQ(w.Scope(), c.allOffered ? "A" : "B");
        // All revenues: Ok at once; the income reports wait for a revenue.
        EXPECT_EQ(w.cmdOK->isEnabled(), c.allOffered);
        EXPECT_EQ(w.txtRevenueID->isEnabled(), !c.allOffered);
        EXPECT_EQ(w.cmdRevenueSearch->isEnabled(), !c.allOffered);
        if (!c.allOffered) {
            // With the option for all revenues hidden, the single one has a place of its own. The
            // position is compared in twips, so the pixel value is converted first.
            EXPECT_EQ(ui::pxToTwips(w.optSingle->x()), 2070);
        }
        // The framework runs TearDown and SetUp once per test, not per case. Calling them here
        // gives the next family a new database and a new dialog.
        TearDown();
        SetUp();
    }
}

TEST_F(AuditReportDialog, TheScopeEnablesTheRevenueOrOk) {
    frmAuditReport& w = opened("Audit");
    testsupport::click(w.optSingle);
    EXPECT_EQ(w.Scope(), "B");
    EXPECT_TRUE(w.txtRevenueID->isEnabled());
    EXPECT_TRUE(w.txtDescription->isEnabled());
    // The description is enabled but cannot be typed in: its text comes from the revenue search.
    EXPECT_TRUE(w.txtDescription->isReadOnly());
    EXPECT_TRUE(w.cmdRevenueSearch->isEnabled());
    EXPECT_FALSE(w.cmdOK->isEnabled());
    testsupport::click(w.optAll);
    EXPECT_EQ(w.Scope(), "A");
    EXPECT_FALSE(w.txtRevenueID->isEnabled());
    EXPECT_FALSE(w.cmdRevenueSearch->isEnabled());
    // Going back to all revenues frees Ok again although no revenue was ever selected, because
    // scope "A" needs none.
    EXPECT_TRUE(w.cmdOK->isEnabled());
}

// Ok with a period out of the rules: the bare message, nothing opened, the dialog still there.
TEST_F(AuditReportDialog, RefusesAPeriodThatEndsBeforeItStarts) {
    frmAuditReport& w = opened("Audit");
    w.dtpPeriod[0]->userPick(QDate::currentDate());
    // The end is yesterday, so it is within the server's date, and only the rule that the start
    // may not be after the end can refuse the period.
    w.dtpPeriod[1]->userPick(QDate::currentDate().addDays(-1));
    testsupport::click(w.cmdOK);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, testsupport::ScriptedDialogs::Kind::Message);
    EXPECT_EQ(dialogs.last().prompt, "Invalid Report Period...");
    EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_TRUE(frmAuditReport::loaded());
    EXPECT_EQ(Module1.CurrentReport, nullptr);
    // A null override cursor means that no wait pointer is left behind after the refusal.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A date typed past the server's date, in either box: the box shows the date as typed, never another
// one, and Ok refuses the period with its message; no report is opened, and the dialog stays.
TEST_F(AuditReportDialog, ADateTypedPastTheServersDateIsKeptAsTypedAndRefused) {
    const QDate today = QDate::currentDate();
    // The two dates reach past today in different ways: one by 15 days, the other by a new year,
    // so the year part of the box must take a later value too.
    const QDate later = today.addDays(15), nextYear = QDate(today.year() + 1, 1, 5);
    const struct {
        int box;
        QDate typed;
        bool overAll; // typed over the whole text (Ctrl+A), else over the first part
    } cases[] = {{1, later, true}, {1, nextYear, false}, {0, later, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << ", " << c.typed.toString("MM/dd/yyyy").toStdString());
        frmAuditReport& w = opened("Audit");
        // Qt gives the keyboard focus only within the active window, so the dialog is made active
        // before the box is focused.
        QApplication::setActiveWindow(&w);
        ui::DatePicker* box = w.dtpPeriod[c.box];
        box->setFocus();
        if (c.overAll) {
            testsupport::pressKey(box, 'A', Qt::ControlModifier);
        } else {
            // The format is MM/dd/yyyy, so section 0 is the month. Selecting it makes the first
            // typed digits replace the old month, and the typing then goes on through the day and
            // the year.
            box->setCurrentSectionIndex(0);
            box->setSelectedSection(box->currentSection());
        }
        testsupport::type(box, c.typed.toString("MM/dd/yyyy"));
        EXPECT_EQ(box->Date(), c.typed);
        EXPECT_EQ(box->text(), c.typed.toString("MM/dd/yyyy"));
        testsupport::click(w.cmdOK);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Invalid Report Period..."});
        EXPECT_TRUE(frmAuditReport::loaded());
        EXPECT_EQ(Module1.CurrentReport, nullptr);
        // The date is read again after Ok, since the refusal must not pull it back to the latest
        // date allowed.
        EXPECT_EQ(box->Date(), c.typed);
        TearDown();
        SetUp();
        // SetUp does not renew the script. Without this, the second case would find two messages
        // where the comparison above expects exactly one.
        dialogs.clear();
    }
}

// Through the dialog as a user works it (Enter on Ok): the dialog is gone when the viewer shows, the
// pointer is normal, and the template holds the values in its order.
TEST_F(AuditReportDialog, EachReportReachesTheViewerWithItsValues) {
    // Only the start is picked in the dialog; the end keeps today, the date the dialog opens with,
    // so the expected end is today as well.
    const QDate today = QDate::currentDate(), start = today.addDays(-10);
    const QString from = start.toString("yyyy/MM/dd"), to = today.toString("yyyy/MM/dd");
    const QString hospital = "St. Anne General Hospital", address = "12 Rizal Avenue, Quezon City";
    struct Case {
        QString type;
        bool single;
        QStringList fields;
        QStringList values;
        QString caption;
    } cases[] = {
        {"Audit",
         false,
         {"StartDate", "EndDate", "EmployeeCode", "HospitalName", "HospitalAddress", "ReportTitle",
          "EmployeeName"},
         {from, to, "E100", hospital, address, "Audit Report", "Reyes, Ana Cruz"},
         "Audit Report"},
        {"Audit",
         true,
         {"StartDate", "EndDate", "RevenueID", "EmployeeName", "HospitalName", "HospitalAddress",
          "ReportTitle"},
         {from, to, "LB", "Reyes, Ana Cruz", hospital, address, "LABORATORY AUDIT REPORT"},
         "Audit Report"},
        {"Summary",
         false,
         {"EmployeeCode", "StartDate", "EndDate", "HospitalName", "HospitalAddress", "ReportTitle",
          "EmployeeName"},
         {"E100", from, to, hospital, address, "Summary Report", "Reyes, Ana Cruz"},
         "Audit Report"},
        {"Summary",
         true,
         {"StartDate", "EndDate", "RevenueID", "EmployeeName", "HospitalName", "HospitalAddress",
          "ReportTitle"},
         {from, to, "LB", "Reyes, Ana Cruz", hospital, address, "LABORATORY SUMMARY REPORT"},
         "Audit Report"},
        {"Income_Detailed",
         true,
         {"StartDate", "EndDate", "RevenueID", "HospitalName", "HospitalAddress"},
         {from, to, "LB", hospital, address},
         "Income Report Detailed"},
        {"Income_Summary",
         true,
         {"StartDate", "EndDate", "RevenueID", "HospitalName", "HospitalAddress"},
         {from, to, "LB", hospital, address},
         "Income Report Summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.type + (c.single ? " single" : " all")).toStdString());
        QStringList fields, values;
        QString caption;
        bool dialogGone = false, pointerNormal = false;
        // The handlers are queued in the order in which the windows open: the report dialog, the
        // revenue search for a single revenue, then the viewer. The search opens from inside this
        // first handler, at the click on its button, and takes the second one.
        dialogs.onModal([&](QWidget* w) {
            auto* d = static_cast<frmAuditReport*>(w);
            d->dtpPeriod[0]->userPick(start);
            if (c.single) {
                testsupport::click(d->optSingle);
                testsupport::click(d->cmdRevenueSearch);
            }
            testsupport::pressEnter(d->cmdOK);
        });
        // It is queued only for a single revenue. Otherwise no search opens, and the viewer would
        // be handed to this handler.
        if (c.single)
            selectInSearch("LB");
        // What can only be seen while the viewer is open is copied into the locals here: whether
        // the dialog has gone, the pointer, and the fields of the current report. The viewer is
        // then closed so that ShowFor can return, and the comparisons follow.
        dialogs.onModal([&](QWidget* w) {
            caption = w->windowTitle();
            dialogGone = !frmAuditReport::loaded();
            pointerNormal = QApplication::overrideCursor() == nullptr;
            for (const report::ParameterField& f : Module1.CurrentReport->ParameterFields()) {
                fields << f.Name;
                values << f.CurrentValue().toString();
            }
            static_cast<frmReportViewer*>(w)->cmdClose_Click();
        });
        // The whole sequence runs inside this call, so the handlers must all be queued before it.
        frmAuditReport::ShowFor(c.type);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(dialogGone);
        EXPECT_TRUE(pointerNormal);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join(" | ").toStdString();
        testsupport::flushDeletes();
    }
}

// A code typed over the selected one is no revenue of the list: Ok waits for the next selection, which
// Enter in the code box opens.
TEST_F(AuditReportDialog, AnEditedRevenueCodeDisablesOkUntilTheNextSelection) {
    frmAuditReport& w = opened("Income_Detailed");
    // The box turns typed letters into capitals. Even so, LB typed by hand does not free Ok,
    // although it is one of the user's codes: only a selection in the search does.
    testsupport::type(w.txtRevenueID, "lb");
    EXPECT_EQ(w.txtRevenueID->text(), "LB");
    EXPECT_FALSE(w.cmdOK->isEnabled());
    selectInSearch("LB");
    testsupport::pressEnter(w.txtRevenueID);
    EXPECT_EQ(w.txtRevenueID->text(), "LB");
    EXPECT_EQ(w.txtDescription->text(), "LABORATORY");
    EXPECT_TRUE(w.cmdOK->isEnabled());

    // The letter is added behind the selected code, giving LBX. The description keeps the name of
    // the last selection, so it no longer belongs to the code, and Ok is closed.
    testsupport::type(w.txtRevenueID, "x");
    EXPECT_EQ(w.txtRevenueID->text(), "LBX");
    EXPECT_EQ(w.txtDescription->text(), "LABORATORY");
    EXPECT_FALSE(w.cmdOK->isEnabled());

    // DT has the setting N but the status 1, and the search still lists it.
    selectInSearch("DT");
    testsupport::click(w.cmdRevenueSearch);
    EXPECT_EQ(w.txtRevenueID->text(), "DT");
    EXPECT_EQ(w.txtDescription->text(), "LBXSPECIAL");
    EXPECT_TRUE(w.cmdOK->isEnabled());
}

// A template that cannot be opened: its error in a bare message, and the dialog keeps its choices.
TEST_F(AuditReportDialog, ATemplateErrorLeavesTheDialogOpen) {
    QTemporaryDir empty;
    // SetUp has already set the source folder; this replaces it with an empty one, so the template
    // file is not found. TearDown resets it.
    report::setProgramFolder(empty.path());
    frmAuditReport& w = opened("Summary");
    testsupport::click(w.optSingle);
    selectInSearch("XR");
    testsupport::click(w.cmdRevenueSearch);
    testsupport::click(w.cmdOK);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    // Only the file name is looked for. It also shows that the single-revenue summary was the
    // template asked for.
    EXPECT_TRUE(dialogs.last().prompt.contains("PerRevenueSummary.rpt"))
        << dialogs.last().prompt.toStdString();
    EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().title, "");
    ASSERT_TRUE(frmAuditReport::loaded());
    // The scope, the code and Ok are as they were before the error, so the user can try again
    // without choosing anew.
    EXPECT_EQ(w.Scope(), "B");
    EXPECT_EQ(w.txtRevenueID->text(), "XR");
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AuditReportDialog, CancelAndEscClose) {
    testsupport::click(opened("Audit").cmdCancel);
    EXPECT_FALSE(frmAuditReport::loaded());
    // The closed dialog is flushed away first, so that the Esc half of the test works on a new
    // one.
    testsupport::flushDeletes();
    testsupport::pressEsc(opened("Audit").dtpPeriod[0]);
    EXPECT_FALSE(frmAuditReport::loaded());
}

} // namespace
