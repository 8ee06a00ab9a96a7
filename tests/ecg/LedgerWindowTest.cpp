/*
 * Drives the patient's ledger window against the ECG test database, from typing a number to the
 * text of the printed ledger. Each window test opens the ledger and mostly looks up a number by
 * typing it with Enter, then compares the boxes, the state of View and the parameters recorded for
 * spECG_Ledger. One test skips the window and feeds admissions straight to LedgerOfAdmission. The
 * fixture's set-up must come before a window opens, since it loads the hospital heading and sets
 * the folder for the report. Viewers opened by a test are closed before that folder is cleared.
 */
#include "EcgFixture.h"
#include "core/ui/frmReportViewer.h"
#include "ecg/Ledger.h"
#include "ecg/ui/frmLedger.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "support/Drive.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

using testsupport::click;

// A Holter request of the admission beside its ECG requests, and one of another admission.
const QString LedgerSql = R"SQL(
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, Status) VALUES
 ('4002', 'HS', '24-HOUR HOLTER MONITORING', 'A');
INSERT INTO tbECGMaster (RequestNum, HospNum, IdNum, RefNum, ResultStatus, ItemID, TransDate, PatientType, DoctorID) VALUES
 ('H1', 'H1001', '300001', 'G9C', '', '4002', '2026-12-06 10:00:00', 'I', 'D01');
)SQL";

class LedgerWindow : public ecgtest::EcgTest {
  protected:
    QString extraSql() const override { return LedgerSql; }
    void SetUp() override {
        EcgTest::SetUp();
        Module1.LoadHospitalInfo(); // the ledger's heading
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        // viewers() hands back a list of its own, so closing a viewer, which drops it from the
        // visible windows, does not disturb the loop.
        for (frmReportViewer* v : viewers())
            v->close();
        // Clears the folder set in SetUp, so that the source path does not carry over into later
        // tests of the same process.
        report::setProgramFolder({});
        EcgTest::TearDown();
    }

    frmLedger& open() {
        frmLedger* w = OpenLedger();
        EXPECT_NE(w, nullptr);
        w->show();
        return *w;
    }

    // Viewers are found among the application's top-level windows, since the ledger hands none
    // back. Asking for visible ones leaves out a viewer that is closed but not yet deleted.
    static std::vector<frmReportViewer*> viewers() {
        std::vector<frmReportViewer*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmReportViewer*>(top); v && v->isVisible())
                shown.push_back(v);
        return shown;
    }

    // Acts as a user would: the type is chosen, the ID box emptied so that the new number does not
    // join the old one, and the final "\r" is the Enter that starts the search.
    static void lookUp(frmLedger& w, const QString& type, const QString& number) {
        w.cmbPatientCode->setCurrentText(type);
        w.txtIDNum->setText("");
        w.txtIDNum->setFocus();
        testsupport::type(w.txtIDNum, number + "\r");
    }

    static QStringList boxes(const frmLedger& w) {
        return {w.txtIDNum->text(), w.txtHospNum->text(), w.txtLastName->text(), w.txtFirstName->text(),
                w.txtMiddleName->text()};
    }
};

TEST_F(LedgerWindow, OpensWithViewDisabledOnTheInpatientType) {
    frmLedger& w = open();
    EXPECT_EQ(w.windowTitle(), "Patient's Ledger");
    EXPECT_EQ(w.fraSearch->title(), "Search Patient");
    // At 96 dots per inch a pixel is 15 twips, so 7650 / 15 = 510 and 1890 / 15 = 126.
    EXPECT_EQ(w.size(), QSize(510, 126)); // 7650 x 1890 twips
    EXPECT_EQ(w.cmbPatientCode->currentText(), "Inpatient");
    EXPECT_EQ(w.cmbPatientCode->count(), 2);
    EXPECT_EQ(w.cmbPatientCode->itemText(1), "Outpatient");
    EXPECT_FALSE(w.cmdView->isEnabled());
    EXPECT_EQ(w.cmdView->text() + " " + w.cmdClose->text(), "&View &Close");
    EXPECT_TRUE(w.txtHospNum->isReadOnly());
    // Asked of the window, focusWidget() names the child that has the focus or would get it on
    // activation, so the check does not need the window to be active.
    EXPECT_EQ(w.focusWidget(), w.cmbPatientCode);
}

TEST_F(LedgerWindow, ThePatientTypeKeys) {
    frmLedger& w = open();
    struct Case {
        int key;
        const char* type; // selected afterwards
        bool movesOn;
    };
    // The rows share one window, so each starts from the type the row before left. That is why 'x'
    // expects "Inpatient": it follows 'i' and must change neither the type nor the focus. Enter
    // keeps the type too, but moves on to the ID box.
    const Case cases[] = {{'o', "Outpatient", true}, {'I', "Inpatient", true}, {'O', "Outpatient", true},
                          {'i', "Inpatient", true},  {'x', "Inpatient", false}, {Qt::Key_Return, "Inpatient", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A row that moved on left the focus in the ID box, so it has to be brought back before
        // the next key.
        w.cmbPatientCode->setFocus();
        if (c.key == Qt::Key_Return)
            testsupport::pressEnter(w.cmbPatientCode);
        else
            testsupport::type(w.cmbPatientCode, QString(QChar(c.key)));
        QApplication::processEvents();
        EXPECT_EQ(w.cmbPatientCode->currentText(), c.type);
        EXPECT_EQ(w.focusWidget() == w.txtIDNum, c.movesOn);
    }
}

TEST_F(LedgerWindow, LookUpsByTypeFoundNotFoundAndSwitched) {
    frmLedger& w = open();
    // Letters are typed in upper case; an out-patient visit is found too.
    lookUp(w, "Outpatient", "400001b");
    EXPECT_EQ(boxes(w), (QStringList{"400001B", "20001", "LOPEZ", "MARIA", "PAZ"}));
    EXPECT_TRUE(w.cmdView->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.cmdView);

    lookUp(w, "Inpatient", "300001");
    EXPECT_EQ(boxes(w), (QStringList{"300001", "H1001", "DELA CRUZ", "JUAN", "SANTOS"}));
    EXPECT_TRUE(w.cmdView->isEnabled());

    // A number that is not found disables View and leaves the boxes as they were.
    lookUp(w, "Inpatient", "399999");
    EXPECT_FALSE(w.cmdView->isEnabled());
    // Only the ID box differs from the last hit, because it holds what was just typed. The
    // hospital number and the names still belong to 300001.
    EXPECT_EQ(boxes(w), (QStringList{"399999", "H1001", "DELA CRUZ", "JUAN", "SANTOS"}));
    // An admission's number is no out-patient visit.
    lookUp(w, "Inpatient", "300001");
    // The in-patient hit just before turned View on again, so finding it disabled below is the
    // work of this look-up and not left over from 399999.
    lookUp(w, "Outpatient", "300001");
    EXPECT_FALSE(w.cmdView->isEnabled());
    EXPECT_EQ(boxes(w), (QStringList{"300001", "H1001", "DELA CRUZ", "JUAN", "SANTOS"}));

    // Found, then the type switched and the number edited without Enter: View prints the admission
    // found last under the type it was found by.
    lookUp(w, "Inpatient", "300001");
    w.cmbPatientCode->setCurrentText("Outpatient");
    w.txtIDNum->setText("999");
    EXPECT_TRUE(w.cmdView->isEnabled());
    click(w.cmdView);
    // The edited box would have given 999; the recorded 300001 shows that View takes the kept
    // admission. The last value, 1005, is the one the ledger prints after "Printed by:".
    EXPECT_EQ(recorder->values("spECG_Ledger"), (QStringList{"I", "300001", "1005"}));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(LedgerWindow, TheKeptValuesOfAnAdmission) {
    struct Case {
        QDateTime admitted, discharged;
        const char* barangay;
        QStringList values; // address 1, admitted, time, discharged, time
    };
    // The rows cover the edges of the 12-hour clock: 00:10 becomes 12:10AM and 12:00 becomes
    // 12:00PM. A missing discharge gives two empty texts, and an empty barangay still leaves the
    // separator, as in "12 RIZAL ST., ".
    const Case cases[] = {
        {QDateTime(QDate(2026, 11, 2), QTime(15, 5)), {}, "SAN ROQUE",
         {"12 RIZAL ST., SAN ROQUE", "11/02/2026", "03:05PM", "", ""}},
        {QDateTime(QDate(2026, 11, 2), QTime(9, 30)), QDateTime(QDate(2026, 11, 5), QTime(17, 45)), "",
         {"12 RIZAL ST., ", "11/02/2026", "09:30AM", "11/05/2026", "05:45PM"}},
        {QDateTime(QDate(2026, 1, 9), QTime(0, 10)), QDateTime(QDate(2026, 1, 10), QTime(12, 0)), "SAN ROQUE",
         {"12 RIZAL ST., SAN ROQUE", "01/09/2026", "12:10AM", "01/10/2026", "12:00PM"}},
    };
    for (const Case& c : cases) {
        Karbeno::clsAdmission a;
        a.IDNumber = "300001";
        a.HospitalNumber = "H1001";
        a.Room.RoomID = "R201";
        a.account.AccountNum = "H1001";
        a.account.Company = "ACME HEALTH";
        a.AdmissionDate = c.admitted;
        a.DischargeDate = c.discharged;
        a.Patient.LastName = "DELA CRUZ";
        a.Patient.FirstName = "JUAN";
        a.Patient.MiddleName = "";
        a.Patient.address = {"12 RIZAL ST.", c.barangay, "", "METRO MANILA", {}};
        const ecg::LedgerPatient l = ecg::LedgerOfAdmission(a);
        EXPECT_EQ((QStringList{l.Address1, l.Admitted, l.AdmittedTime, l.Discharged, l.DischargedTime}), c.values);
        // These values are the same for each row. Empty parts keep their separators here as well:
        // without a middle name the patient ends in a space, and without a town the second address
        // line starts with ", ".
        EXPECT_EQ((QStringList{l.PatientType, l.Patient, l.Address2, l.AcctNo, l.Company, l.Admission, l.HospitalNo,
                               l.Room}),
                  (QStringList{"I", "DELA CRUZ, JUAN ", ", METRO MANILA", "H1001", "ACME HEALTH", "300001", "H1001",
                               "R201"}));
    }
}

TEST_F(LedgerWindow, ViewTwiceOpensTwoViewersOfTheAdmissionsRequests) {
    frmLedger& w = open();
    lookUp(w, "Inpatient", "300001");
    click(w.cmdView);
    click(w.cmdView);
    EXPECT_EQ(recorder->procedures().filter("spECG_Ledger").size(), 2);
    EXPECT_EQ(recorder->values("spECG_Ledger", 1), (QStringList{"I", "300001", "1005"}));
    EXPECT_TRUE(frmLedger::loaded());
    // The shared report pointer is null again after View, so the two viewers cannot depend on it;
    // each reaches its report through its own document.
    EXPECT_EQ(Module1.CurrentReport, nullptr);
    const std::vector<frmReportViewer*> shown = viewers();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->windowTitle(), "PATIENT'S LEDGER");
    EXPECT_EQ(shown[1]->windowTitle(), "PATIENT'S LEDGER");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("ledger.pdf");
    // Both viewers show the same admission, so it does not matter which one topLevelWidgets()
    // lists second.
    shown[1]->CRViewer1->document()->WritePdf(pdf);
    const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
    // H1 comes from LedgerSql with an empty ResultStatus and is therefore listed as WAITING.
    // "Discharged:" is checked as a bare label because this admission has no discharge date.
    for (const char* expected :
         {"St. Anne General Hospital", "12 Rizal Avenue, Quezon City", "TIN 201-555-014-000",
          "PATIENT'S ELECTROCARDIOGRAM LEDGER", "Patient: DELA CRUZ, JUAN SANTOS", "Hospital No.: H1001",
          "Address: 12 RIZAL ST., SAN ROQUE", "QUEZON CITY, METRO MANILA", "Admission No.: 300001", "Room: R201",
          "Account: H1001", "Admitted: 11/02/2026 08:30AM", "Discharged:",
          "11/20/2026 E2 12-LEAD ECG RESULTED", "12/01/2026 E1 12-LEAD ECG WAITING",
          "12/06/2026 H1 24-HOUR HOLTER MONITORING WAITING", "Printed by: 1005"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin:\n" << text.toStdString();
    // The requests of other admissions and visits stay out.
    EXPECT_FALSE(text.contains("E3"));
    // E6 carries the same hospital number, H1001, but the admission number 399999. Its absence
    // shows that the ledger selects by admission and not by patient.
    EXPECT_FALSE(text.contains("E6"));
}

TEST_F(LedgerWindow, EscCloses) {
    frmLedger& w = open();
    testsupport::pressEsc(w.txtIDNum);
    // Closing leaves the deletion pending, so it is carried out before loaded() is asked. The
    // reference w must not be used after this.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmLedger::loaded());
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace
