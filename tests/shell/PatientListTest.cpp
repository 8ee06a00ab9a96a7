/*
 * Drives the patient search window, and the main window behind it, through their own widgets
 * against a database seeded with five patients. Getting the main window in SetUp already opens the
 * search window with a first search, so the tests then fetch that one window, fill its boxes,
 * click or press keys, and read back the rows, the focus and the main window's patient boxes.
 * Tests that check focus go through shown(), because the main window must be active for that.
 * Message boxes are recorded by the fixture, so a test can also prove that none came. The account
 * rules are checked by direct calls, without the window.
 */
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "core/PatientAccount.h"
#include "shell/PatientSearch.h"
#include "shell/ui/frmGenMain.h"
#include "shell/ui/frmSearchPatient.h"

#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Three patients admitted now (a fourth was discharged), three open out-patient visits (two of them
// O'BRIEN's); H0001's admission and H0004's visit are on the patients' own accounts.
const char* kPatients = R"sql(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('H0001', 'DELA CRUZ', 'JUAN', 'SANTOS'),
 ('H0002', 'DELACRUZ', 'MARIA', 'LOPEZ'),
 ('H0003', 'O''BRIEN', 'PATRICK', 'M'),
 ('H0004', 'REYES', 'ANA', 'B'),
 ('H0005', 'SANTOS', 'PEDRO', 'C');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate) VALUES
 ('100001', 'H0001', 'H0001', '2026-12-01 08:30:00', NULL, NULL),
 ('100002', 'H0002', 'C0100', '2026-12-02 09:00:00', NULL, '2026-12-10 00:00:00'),
 ('100003', 'H0004', NULL, '2026-11-03 10:00:00', '2026-11-05 10:00:00', NULL),
 ('100004', 'H0005', 'C0200', '2026-12-04 11:15:00', NULL, NULL);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate) VALUES
 ('200001B', 'H0004', 'H0004', '2026-12-12 13:00:00', NULL, NULL),
 ('200002B', 'H0003', 'C0100', '2026-12-13 14:00:00', NULL, NULL),
 ('200003B', 'H0003', 'C0100', '2026-12-14 09:00:00', NULL, NULL);
INSERT OR REPLACE INTO Clinical_Area..tblGenericSettings (ID, Description, Status)
 VALUES ('3', 'Charging of personal accounts', 0);
)sql";

class PatientList : public ::testing::Test {
  protected:
    // The order matters: the main window's load runs a first search, so the seeded connection and
    // the sign-in come before it.
    void SetUp() override {
        conn = coretest::hospital(QString::fromUtf8(kPatients));
        coretest::signInAs(conn);
        main = &frmGenMain::get();
    }
    // A closed window is deleted later, not at once; flushing the deletions keeps this test's
    // windows from reaching the next one.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }

    // The list shown inside the active main window, so that focus moves as it does for a user.
    frmSearchPatient& shown() {
        main->show();
        // Qt reports hasFocus only for a widget in the active window; without this the focus
        // checks could fail even when the focus moved rightly.
        QApplication::setActiveWindow(main);
        frmSearchPatient& w = frmSearchPatient::get();
        w.Show();
        return w;
    }

    // Reads the rows the list holds at this moment. A long list may hold fewer than the search
    // found, so this suits the short results of the seed data.
    static QStringList column(const frmSearchPatient& w, int c) {
        QStringList out;
        for (int i = 0; i < w.ListView1->count(); ++i)
            out << w.ListView1->item(i)->text(c);
        return out;
    }

    // An UPDATE is enough because the seed data already holds row '3'. With 0 a personal account
    // is refused, with 1 it is let through.
    static void setSwitch3(db::Connection& c, int status) {
        c.execute("UPDATE Clinical_Area..tblGenericSettings SET Status = ? WHERE ID = '3'",
                  db::Params{status});
    }

    // Built with the fixture, before SetUp, so a message shown while the main window opens is
    // counted too.
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> conn;
    // Borrowed from frmGenMain::get() in SetUp; the fixture does not delete it.
    frmGenMain* main = nullptr;
};

// One search: the three texts go into txtSearch[0] to [2] in this order, and option picks the
// radio button.
struct SearchCase {
    const char* name;
    int option; // 0 in-patients, 1 out-patients
    const char* lastName;
    const char* hospitalNum;
    const char* admissionNum;
    QStringList admissions; // column 1, in the order shown
};

TEST_F(PatientList, SearchesWithTheOptionAndTheBoxesAsTyped) {
    // The expected order is by patient name, not by number: 200002B and 200003B (O'BRIEN) come
    // before 200001B (REYES). "dela" finds both DELA CRUZ and DELACRUZ, so a last name matches by
    // its beginning, whatever the case. H0004 gives no in-patient row because its admission 100003
    // has a discharge date.
    const SearchCase cases[] = {
        {"last name by its beginning", 0, "dela", "", "", {"100001", "100002"}},
        {"all boxes blank lists every admitted patient", 0, "", "", "", {"100001", "100002", "100004"}},
        {"blanks only count as blank", 0, "  ", " ", "", {"100001", "100002", "100004"}},
        {"out-patient visits, each once", 1, "", "", "", {"200002B", "200003B", "200001B"}},
        {"out-patient by last name", 1, "reyes", "", "", {"200001B"}},
        {"an apostrophe is only a letter of the name", 1, "o'b", "", "", {"200002B", "200003B"}},
        {"hospital number", 0, "", "H0005", "", {"100004"}},
        {"admission number", 0, "", "", "100002", {"100002"}},
        {"a discharged admission is not listed", 0, "", "H0004", "", {}},
        {"no match", 0, "ZZZ", "", "", {}},
    };
    // One window serves all the cases, so each case sets the option and all three boxes; a text
    // left from the case before would narrow the search.
    frmSearchPatient& w = frmSearchPatient::get();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        w.optPatientType[c.option]->setChecked(true);
        // The texts are set without moving the focus into a box, since entering a box empties the
        // others.
        w.txtSearch[0]->setText(QString::fromUtf8(c.lastName));
        w.txtSearch[1]->setText(QString::fromUtf8(c.hospitalNum));
        w.txtSearch[2]->setText(QString::fromUtf8(c.admissionNum));
        testsupport::click(w.cmdSearch);
        EXPECT_EQ(column(w, 1), c.admissions);
    }
    // Covers all the cases together: neither an empty result nor the apostrophe may bring up a
    // message.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(PatientList, ShowsFiveColumnsOfEachRow) {
    frmSearchPatient& w = frmSearchPatient::get();
    QStringList headers;
    for (int c = 0; c < w.ListView1->columnCount(); ++c)
        headers << w.ListView1->headerItem()->text(c);
    EXPECT_EQ(headers,
              (QStringList{"Hospital #", "Admission #", "Patient Name", "Admission Date", "Billing Date"}));

    // Without the blank only H0002 matches: DELA CRUZ differs from "delacruz" at the fifth
    // character.
    w.txtSearch[0]->setText("delacruz");
    testsupport::click(w.cmdSearch);
    ASSERT_EQ(w.ListView1->count(), 1);
    QStringList row;
    for (int c = 0; c < 5; ++c)
        row << w.ListView1->item(0)->text(c);
    // The admission date carries a 12-hour time, while the billing date, stored as 2026-12-10
    // 00:00:00, shows the day alone.
    EXPECT_EQ(row, (QStringList{"H0002", "100002", "DELACRUZ, MARIA LOPEZ", "12/02/2026 09:00:00 AM",
                                "12/10/2026"}));
    EXPECT_FALSE(w.ListView1->item(0)->icon(0).isNull());
}

TEST_F(PatientList, EnterSearchesAndMovesToTheListOnlyWhenItHasRows) {
    frmSearchPatient& w = shown();
    w.txtSearch[0]->setFocus();
    testsupport::type(w.txtSearch[0], "zzz\r");
    EXPECT_EQ(w.ListView1->count(), 0);
    EXPECT_TRUE(w.txtSearch[0]->hasFocus());
    // Entering this box empties it, so the text still being there also shows that the focus did
    // not leave and come back.
    EXPECT_EQ(w.txtSearch[0]->text(), "zzz");

    w.txtSearch[0]->setText("santos");
    testsupport::pressEnter(w.txtSearch[0]);
    // JUAN DELA CRUZ has SANTOS as his middle name and is not listed: the box is compared with the
    // last name only.
    EXPECT_EQ(column(w, 0), QStringList{"H0005"});
    EXPECT_TRUE(w.ListView1->hasFocus());
}

TEST_F(PatientList, BlankSearchRunsAndReturnsToTheLastNameBox) {
    frmSearchPatient& w = shown();
    // Starts in another box, so that the move to the last name box can be seen.
    w.txtSearch[1]->setFocus();
    w.txtSearch[1]->setText("   ");
    testsupport::click(w.cmdSearch);
    EXPECT_EQ(column(w, 1), (QStringList{"100001", "100002", "100004"}));
    EXPECT_TRUE(w.txtSearch[0]->hasFocus());
}

// The hospital and admission number boxes keep their own text when entered; the last name box
// loses its own as well, so entering it leaves all three empty.
TEST_F(PatientList, EnteringABoxEmptiesTheOthersAndTheLastNameBoxItself) {
    struct Case {
        int box;
        QStringList after;
    } cases[] = {
        {0, {"", "", ""}},
        {1, {"", "H0002", ""}},
        {2, {"", "", "100002"}},
    };
    frmSearchPatient& w = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The focus has to be outside the boxes first: setting it on a widget that already has it
        // sends no focus event, and nothing would be emptied. It also lets the three texts be
        // filled in without one clearing another.
        w.cmdSearch->setFocus();
        w.txtSearch[0]->setText("DELA");
        w.txtSearch[1]->setText("H0002");
        w.txtSearch[2]->setText("100002");
        w.txtSearch[c.box]->setFocus();
        EXPECT_EQ((QStringList{w.txtSearch[0]->text(), w.txtSearch[1]->text(), w.txtSearch[2]->text()}),
                  c.after);
    }
}

TEST_F(PatientList, ChangingThePatientTypeSearchesAgainAndSelectsWithTheNewType) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.LoadPatientData();
    EXPECT_EQ(column(w, 1), (QStringList{"100001", "100002", "100004"}));

    // click() acts as the user's click does, and the new search must follow without the search
    // button.
    w.optPatientType[1]->click();
    EXPECT_EQ(column(w, 1), (QStringList{"200002B", "200003B", "200001B"}));

    // Item 2 is the REYES visit. The type must come from the option now chosen: still "I" here
    // would mean the first search's type was kept.
    w.ListView1->userClick(w.ListView1->item(2));
    EXPECT_EQ(main->txtHospNum->text(), "H0004");
    EXPECT_EQ(main->txtIDNum->text(), "200001B");
    EXPECT_EQ(main->txtPatName->text(), "REYES, ANA B");
    EXPECT_EQ(main->txtPatInOut->text(), "O");
    EXPECT_EQ(main->txtPatInOut->toolTip(), "Out-Patient");
}

TEST_F(PatientList, ARowChosenByClickOrByArrowKeyIsTheMainWindowsPatient) {
    frmSearchPatient& w = shown();
    w.LoadPatientData();

    w.ListView1->userClick(w.ListView1->item(0));
    EXPECT_EQ(main->txtIDNum->text(), "100001");
    EXPECT_EQ(main->txtPatInOut->text(), "I");

    // Moves from row 0 to row 1; the main window must follow the current row without a click. End
    // then goes to row 2 and Up back to row 1.
    testsupport::pressKey(w.ListView1, Qt::Key_Down);
    EXPECT_EQ(main->txtHospNum->text(), "H0002");
    EXPECT_EQ(main->txtIDNum->text(), "100002");
    EXPECT_EQ(main->txtPatName->text(), "DELACRUZ, MARIA LOPEZ");

    testsupport::pressKey(w.ListView1, Qt::Key_End);
    EXPECT_EQ(main->txtIDNum->text(), "100004");
    testsupport::pressKey(w.ListView1, Qt::Key_Up);
    EXPECT_EQ(main->txtIDNum->text(), "100002");

    // A character key opens the request form for the row; it does not jump to another row.
    testsupport::type(w.ListView1, "s");
    EXPECT_EQ(w.ListView1->SelectedItem()->text(1), "100002");
    EXPECT_EQ(main->txtIDNum->text(), "100002");
}

TEST_F(PatientList, AClickOnNoRowChangesNothing) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.LoadPatientData();
    // The handlers are called directly because no row has been picked. Filling the list does not
    // by itself choose a patient, so the main window's box must still be empty.
    w.ListView1_Click();
    w.ListView1_DblClick();
    EXPECT_FALSE(main->fraPat->isVisible());
    EXPECT_EQ(main->txtHospNum->text(), "");
    EXPECT_TRUE(dialogs.messages().empty());
}

// An account counts as personal when its number is the patient's own hospital number. 100002 is on
// C0100 and opens; 100001 is on H0001 and opens for H0001 only with the switch at 1. Asked for
// H0003, the same admission opens even with the switch at 0, as H0001 is not that patient's
// number. An unknown admission is not refused either.
TEST_F(PatientList, PersonalAccountsOpenTheRequestFormOnlyWhenTheModuleAllowsIt) {
    struct Case {
        const char* name;
        const char* hospitalNum;
        const char* idNum;
        int switch3;
        bool opens;
    } cases[] = {
        {"company account", "H0002", "100002", 0, true},
        {"own account, personal charging off", "H0001", "100001", 0, false},
        {"own account, personal charging on", "H0001", "100001", 1, true},
        {"own account of a visit, charging off", "H0004", "200001B", 0, false},
        {"no account found", "H0009", "999999", 0, true},
        {"account of another patient", "H0003", "100001", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, since an earlier one may have left the switch on.
        setSwitch3(*conn, c.switch3);
        // The function answers true for a refusal, hence the negation against opens.
        EXPECT_EQ(!PatientAccount::PersonalAccountRefused(*conn, c.hospitalNum, c.idNum, Module1.TransactionMode[1]),
                  c.opens);
    }
}

TEST_F(PatientList, ARefusedPersonalAccountSaysNothingAndAFailingReadIsReported) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.LoadPatientData();
    w.ListView1->userDblClick(w.ListView1->item(0)); // H0001 on its own account, charging off
    EXPECT_FALSE(Module1.TransactionMode[1]);
    EXPECT_TRUE(dialogs.messages().empty());

    // Takes away only the switch's table; the patient and account rows stay, so the failure comes
    // from reading the switch.
    conn->execute("DROP TABLE Clinical_Area..tblGenericSettings");
    w.ListView1->userDblClick(w.ListView1->item(0));
    // The count covers both double clicks: the refusal added nothing, so the single message
    // belongs to the failed read.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.contains("tblGenericSettings")) << dialogs.last().prompt.toStdString();
}

TEST_F(PatientList, ColumnClicksFlipTheSortOrder) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.LoadPatientData();
    const QStringList ascending{"DELA CRUZ, JUAN SANTOS", "DELACRUZ, MARIA LOPEZ", "SANTOS, PEDRO C"};
    const QStringList descending{ascending[2], ascending[1], ascending[0]};

    // The search already lists the names in ascending order, so the first click on the name column
    // has to give descending.
    w.ListView1->userColumnClick(2);
    EXPECT_EQ(column(w, 2), descending);
    w.ListView1->userColumnClick(2);
    EXPECT_EQ(column(w, 2), ascending);

    // The order flips whichever column was clicked before.
    w.ListView1->userColumnClick(0);
    // The third click flips ascending to descending again, though column 0 was not clicked before;
    // a sort order kept for each column would fail here.
    EXPECT_EQ(column(w, 0), (QStringList{"H0005", "H0002", "H0001"}));
}

// A list longer than its first screens shows them at once; the rest is read while the program is idle,
// or at once when a column is clicked first. Either way the list holds every row of the search, in its
// order or sorted as a whole.
TEST_F(PatientList, ALongListShowsAtOnceAndHoldsEveryRowOfTheSearch) {
    // Adds 700 visits with only seven different names when case is ignored: row 0 is "MENDOZA, P0"
    // and row 7 "mendoza, P0". So many equal names show whether sorting keeps the search's order
    // among them.
    QString sql;
    for (int i = 0; i < 700; ++i) {
        const QString h = QStringLiteral("L%1").arg(i, 4, 10, QChar(u'0'));
        sql += QStringLiteral("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('%1', '%2', "
                              "'P%3');\n"
                              "INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AdmDate) VALUES ('%1B', '%1', "
                              "'2026-12-14 08:00:00');\n")
                   .arg(h, i % 2 ? "mendoza" : "MENDOZA", QString::number(i % 7));
    }
    conn->execute(sql);
    // The same out-patient search with blank boxes that the window will run, taken straight from
    // the source as the expected rows: 700 added here and the three seeded visits.
    const std::vector<QStringList> search = PatientSearch::Search(*conn, "O", "", "", "");
    ASSERT_EQ(search.size(), 703u);
    // Rows already read may still wait to be shown; scrolling to the end brings in more of them.
    // The guard turns a list that never finishes into a failed comparison instead of an endless
    // loop.
    auto every = [](frmSearchPatient& w) {
        for (int guard = 0; guard < 1000 && w.ListView1->rowsNotShown() > 0; ++guard) {
            w.ListView1->scrollToBottom();
            QApplication::processEvents();
        }
        std::vector<QStringList> out;
        for (int i = 0; i < w.ListView1->count(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << w.ListView1->item(i)->text(c);
            out.push_back(cells);
        }
        return out;
    };
    for (bool clickFirst : {false, true}) {
        SCOPED_TRACE(clickFirst);
        frmSearchPatient& w = frmSearchPatient::get();
        w.optPatientType[1]->setChecked(true);
        w.LoadPatientData();
        // Checked before events are processed, because the idle reading goes on as soon as they
        // are.
        EXPECT_LT(w.ListView1->count(), 703);
        EXPECT_TRUE(w.ListView1->readingRows());
        std::vector<QStringList> expected = search;
        if (clickFirst) { // by patient name, descending; equal names keep the search's order
            w.ListView1->userColumnClick(2);
            // Comparing b with a gives descending order while equal names keep their places: row 0
            // stays ahead of row 7. Sorting ascending and then reversing would swap them.
            std::stable_sort(expected.begin(), expected.end(), [](const QStringList& a, const QStringList& b) {
                return b[2].compare(a[2], Qt::CaseInsensitive) < 0;
            });
        } else {
            // Processing events gives the program its idle time, in which the remaining rows are
            // read.
            for (int guard = 0; guard < 1000 && w.ListView1->readingRows(); ++guard)
                QApplication::processEvents();
        }
        // After a column click no events have run yet, so the click itself must have read the rest
        // before sorting.
        EXPECT_FALSE(w.ListView1->readingRows());
        EXPECT_EQ(every(w), expected);
        // The second pass needs a new window, with its rows unread and its sort order back at the
        // start.
        frmSearchPatient::Unload();
    }
}

TEST_F(PatientList, AFailingSearchIsReportedAndKeepsTheRowsShown) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.LoadPatientData();
    // The rows on screen came from the search before this; the next one must fail.
    conn->execute("DROP TABLE Patient_Data..tbMaster");
    testsupport::click(w.cmdSearch);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.contains("tbMaster")) << dialogs.last().prompt.toStdString();
    EXPECT_EQ(column(w, 1), (QStringList{"100001", "100002", "100004"}));
    // Null means every override cursor has been taken back, so a failed search leaves no busy
    // cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PatientList, CloseUnloadsAndTheNextShowingStartsEmpty) {
    frmSearchPatient& w = frmSearchPatient::get();
    w.txtSearch[0]->setText("dela");
    w.LoadPatientData();
    testsupport::click(w.cmdClose);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmSearchPatient::loaded());

    // Fetching the window creates it afresh without a search; the columns are set up again, but
    // the old text and rows are gone.
    frmSearchPatient& again = frmSearchPatient::get();
    EXPECT_EQ(again.ListView1->count(), 0);
    EXPECT_EQ(again.txtSearch[0]->text(), "");
    EXPECT_EQ(again.ListView1->columnCount(), 5);
}

TEST_F(PatientList, TheMainWindowOpensItWithAFirstSearchAndShowsItAgainWhenAPatientIsNeeded) {
    // Asked before get(), which would itself load the window and hide a main window that had not
    // opened it.
    ASSERT_TRUE(frmSearchPatient::loaded());
    EXPECT_EQ(column(frmSearchPatient::get(), 1), (QStringList{"100001", "100002", "100004"}));

    frmSearchPatient::Unload();
    testsupport::flushDeletes();
    // No patient is chosen yet, so posting a charge asks for one and then brings up the list.
    main->cmdPostCharge_Click();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please select a patient first."});
    ASSERT_TRUE(frmSearchPatient::loaded());
    EXPECT_TRUE(frmSearchPatient::get().isVisible());
    EXPECT_EQ(frmSearchPatient::get().ListView1->count(), 0); // loaded afresh: no search yet

    frmSearchPatient::Unload();
    testsupport::flushDeletes();
    testsupport::click(main->cmdPatientList);
    EXPECT_TRUE(frmSearchPatient::loaded() && frmSearchPatient::get().isVisible());
}

// Needs no window and no sign-in, only the seeded data. Visit 200001B has account H0004, its
// patient's own number; 200002B is on C0100. Admission 100001 is on its patient's own account too,
// yet gives false.
TEST(PatientCash, TellsAVisitOnThePatientsOwnAccount) {
    auto conn = testsupport::freshDb(QString::fromUtf8(kPatients));
    EXPECT_TRUE(PatientAccount::CheckCash(*conn, "200001B"));
    EXPECT_FALSE(PatientAccount::CheckCash(*conn, "200002B"));
    EXPECT_FALSE(PatientAccount::CheckCash(*conn, "100001")); // an admission, not a visit
}

} // namespace

// The row the list stands on when it takes the focus is the main window's patient: a key that works on
// the selected patient (F2, F3) works on the one the user sees.
TEST_F(PatientList, TheRowTheListStandsOnWhenEnteredIsTheMainWindowsPatient) {
    frmSearchPatient& w = shown();
    // The focus comes before the text: entering the last name box empties it, so a text set
    // earlier would be lost and Enter would list all the admitted patients.
    w.txtSearch[0]->setFocus();
    w.txtSearch[0]->setText("santos");
    testsupport::pressEnter(w.txtSearch[0]);
    ASSERT_TRUE(w.ListView1->hasFocus());
    // No row was clicked; the list taking the focus is enough to set both the patient held by the
    // main window and the box that shows it.
    EXPECT_EQ(main->Patient().HospNum, "H0005");
    EXPECT_EQ(main->txtHospNum->text(), "H0005");
}
