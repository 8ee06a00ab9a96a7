/*
 * Follows an ECG result from entry to printed page. One helper saves the result and prepares a
 * user's report data; the other opens the report with given values, writes it as a PDF and reads
 * the text back, so the tests compare words on the page with what was entered. Report data is kept
 * per user and the log book names the last one to save, so the order of the saves decides what a
 * report without a user shows. The fixture sets the program folder for each test and clears it
 * afterwards.
 */
#include "EcgFixture.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "ecg/ECGResult.h"
#include "ecg/ui/frmECG.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/PdfText.h"
#include "platform/report/ui/ReportView.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

class ECGReport : public ecgtest::EcgTest {
  protected:
    void SetUp() override {
        EcgTest::SetUp();
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        report::setProgramFolder({});
        EcgTest::TearDown();
    }

    // The result of request E1 saved by a user, and the report data that user's print prepared.
    void saveAndPrepare(const QString& user, const QString& comments) {
        ecg::ECGEntries e = ecgtest::entriesOfE1();
        e.CardiologistID = "C01";
        // The place in the table decides which reading a value becomes; the second string is a
        // label that the loop does not use. The rows must therefore keep the order of the reading
        // indexes and be no fewer than ReadingCount.
        const char* const readings[][2] = {
            {"80", "Atrial"}, {"78", "Ventricular"}, {"0.08", "PWave"}, {"0.16", "PRInterval"},
            {"NARROW QRS", "QRSComplex"}, {"ISOELECTRIC", "STSegment"}, {"UPRIGHT", "TWave"},
            {"0.09", "QRSDuration"}, {"", "Comments"}, {"NORMAL SINUS RHYTHM", "Rhythm"}, {"120/80", "BP"},
            {"", "ResidentID"}, {"", "ExamTime"}, {"70", "Weight"}, {"0.38", "QT"}, {"+60", "Axis"},
            {"V3-V4", "TransitionalZone"}, {"SUPINE", "Position"}, {"", "Diagnosis"}};
        for (int r = 0; r < ecg::ReadingCount; ++r)
            e.Readings[r] = readings[r][0];
        e.Readings[ecg::Comments] = comments;
        e.LastName = "DELA CRUZ";
        e.FirstName = "JUAN";
        e.MiddleName = "SANTOS";
        e.Age = "56";
        e.Room = "R201";
        e.Doctor = "LUIS RAMOS";
        e.Reader = "JOSE M. CRUZ";
        ecg::SaveECGResult(*db, e, false, user);
        ecg::PrepareECGReport(*db, e, user);
    }

    QString text(const db::Params& values) {
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ECGResult.rpt", values);
        const QString pdf = dir.filePath("ecg.pdf");
        // OpenReport leaves the report it opened in Module1.CurrentReport, and it is built from
        // there.
        Module1.CurrentReport->Build()->WritePdf(pdf);
        return reporttest::squeezed(reporttest::pdfText(pdf));
    }

    QTemporaryDir dir;
};

TEST_F(ECGReport, PrintsThePreparedResultOfTheRequest) {
    saveAndPrepare("1005", "NORMAL ECG.\nNO ACUTE CHANGES.");
    const QString t = text({"E1"});
    for (const char* expected :
         {"St. Anne General Hospital", "12 Rizal Avenue, Quezon City", "ELECTROCARDIOGRAPHIC REPORT",
          "Patient: DELA CRUZ, JUAN SANTOS", "Result Date: 12/02/2026", "Age: 56", "Exam Time: 03:05 PM",
          "Room: R201", "Trans. No.: E1", "Attending Doctor: LUIS RAMOS", "Atrial Rate: 80", "Ventricular Rate: 78",
          "Rhythm: NORMAL SINUS RHYTHM", "Axis: +60", "P wave: 0.08", "PR interval: 0.16", "QRS Duration: 0.09",
          "QT: 0.38", "QRS complex: NARROW QRS", "ST Segment: ISOELECTRIC", "T Wave: UPRIGHT",
          "Transitional Zone: V3-V4", "NORMAL ECG.\nNO ACUTE CHANGES.", "JOSE M. CRUZ, M.D.", "Cardiologist"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\nin:\n" << t.toStdString();
}

// One user's data outlives another user's save. With the request alone the report follows the log
// book, which 1005 took over from 1007; with 1007 given as the second value it still finds the
// first text.
TEST_F(ECGReport, PrintsTheEncodersDataOrElseTheSavingUsers) {
    saveAndPrepare("1007", "FIRST USER'S");
    saveAndPrepare("1005", "SECOND USER'S"); // the log book now names 1005
    EXPECT_TRUE(text({"E1"}).contains("SECOND USER'S"));
    EXPECT_TRUE(text({"E1", "1007"}).contains("FIRST USER'S"));
    EXPECT_TRUE(text({"E2"}).contains("No report data has been prepared for this request."));
}

TEST_F(ECGReport, TheReportProcedureShowsTheUsersReportWithoutWaiting) {
    saveAndPrepare("1005", "SHOWN BY ITSELF");
    // The window stands on E2, but the data user 1005 prepared was for E1, and its text is what
    // appears: this procedure goes by the user, not by the open request.
    frmECG& w = *OpenECG("E2");
    w.PrintECGReport();
    frmReportViewer* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(top); v && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "ELECTROCARDIGRAPHIC REPORT");
    EXPECT_EQ(Module1.CurrentReport, nullptr);
    ASSERT_NE(viewer->CRViewer1->document(), nullptr);
    EXPECT_TRUE(viewer->CRViewer1->document()->Body().toPlainText().contains("SHOWN BY ITSELF"));
    EXPECT_TRUE(dialogs.messages().empty());
    viewer->close();
}

} // namespace
