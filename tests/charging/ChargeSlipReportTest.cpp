/*
 * Prints charge slips through the report engine and checks the text read back from the PDF. The
 * fixture puts a freshly seeded database behind Module1.CurrentUser and points the report program
 * folder at the source tree. render() then opens the one template with six values, builds it and
 * writes the PDF, and pdfText() turns that into one line of text for the checks. Module1 and the
 * program folder outlive a test, so both are reset after it.
 */
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "support/TestDb.h"
#include "platform/components/clsCurrentUser.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Slip G57C of admission 5001 (a laboratory exam, a medicine and a doctor's fee), another slip of the
// same patient, and a cash assessment A900.
const char* Slips = R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum) VALUES ('5001', 'H100');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description) VALUES ('LB', 'CBC', 'COMPLETE BLOOD COUNT');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName) VALUES ('PH0001', 'PARACETAMOL 500MG TAB');
INSERT INTO Billing..tbBillDailyBill (IDNum, ItemID, RevenueID, Description, RefNum, Amount)
  VALUES ('5001', 'D042', 'MD', '(PF) DR. SANTOS, MARIA', 'G57C', 500);
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID)
  VALUES ('H100', '5001', '2024-03-05 14:30:00', 'LB', 'CBC', 1, 'G57C', 350, 'E100'),
         ('H100', '5001', '2024-03-05 14:30:00', 'PH', 'PH0001', 10, 'G57C', 45.5, 'E100'),
         ('H100', '5001', '2024-03-05 14:30:00', 'MD', 'D042', 1, 'G57C', 500, 'E100'),
         ('H100', '5001', '2024-03-01 09:00:00', 'XR', 'XR001', 1, 'G41C', 900, 'E100');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, PatientName, RevenueID, ItemID, Quantity, Amount, TransDate, RecordStatus)
  VALUES ('A900', 'H200', 'CASH', 'REYES, ANA', 'LB', 'CBC', 2, 700, '2024-03-06 10:00:00', '1');
)";

// Folds runs of blanks and line breaks into single spaces, so a table row matches as "LB CBC
// COMPLETE BLOOD COUNT 1 350.00" whatever its column widths. If pdftotext doesn't start, the text
// is empty: checks for a missing text would then pass, so pair them with a check for a present
// one.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class ChargeSlipReport : public ::testing::Test {
  protected:
    void SetUp() override {
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseDatabase(std::shared_ptr<db::Connection>(testsupport::freshDb(Slips)));
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        Module1 = {};
        report::setProgramFolder({});
    }
    QString render(const db::Params& values) {
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt", values);
        const QString pdf = dir.filePath("slip.pdf");
        // OpenReport leaves the opened report in Module1.CurrentReport, so it has to come first.
        Module1.CurrentReport->Build()->WritePdf(pdf);
        // The temporary folder goes with the fixture; GC_KEEP_SLIP names a path for a copy to look
        // at. QFile::copy doesn't overwrite, so a file already there stays, and of several renders
        // the first is the one kept.
        if (qEnvironmentVariableIsSet("GC_KEEP_SLIP")) QFile::copy(pdf, qEnvironmentVariable("GC_KEEP_SLIP"));
        return pdfText(pdf);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ChargeSlipReport, ListsTheSlipsChargesWithPatientTotalAndCopyMark) {
    // The total is 350 + 45.50 + 500 = 895.50; with the 900 of slip G41C it would be 1,795.50.
    const QString text = render({"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", "G57C", "5001", "0", "ORIGINAL COPY"});
    for (const char* expected :
         {"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", "ORIGINAL COPY", "G57C", "DELA CRUZ, JUAN SANTOS", "H100",
          "03/05/2024", "LB CBC COMPLETE BLOOD COUNT 1 350.00", "PH PH0001 PARACETAMOL 500MG TAB 10 45.50",
          "MD D042 (PF) DR. SANTOS, MARIA 1 500.00", "TOTAL 895.50"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\nin: " << text.toStdString();
    EXPECT_FALSE(text.contains("XR001")); // another slip of the same patient
}

TEST_F(ChargeSlipReport, ReprintsAndCashAssessmentsUseTheSameTemplate) {
    QString text = render({"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", "G41C", "5001", "", "REPRINT COPY"});
    EXPECT_TRUE(text.contains("REPRINT COPY"));
    // XR001 has no row in the seeded item lists, yet its line still has to be printed.
    EXPECT_TRUE(text.contains("XR XR001")) << text.toStdString();
    EXPECT_TRUE(text.contains("TOTAL 900.00"));

    // H200 has no row in tbMaster, so the name must come from the assessment itself. Its amount of
    // 700 is for the whole line and isn't multiplied by the quantity of 2.
    text = render({"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", "A900", "CASH", "1", "ORIGINAL COPY"});
    EXPECT_TRUE(text.contains("REYES, ANA")) << text.toStdString();
    EXPECT_TRUE(text.contains("LB CBC COMPLETE BLOOD COUNT 2 700.00"));
    EXPECT_FALSE(text.contains("G57C"));
}
