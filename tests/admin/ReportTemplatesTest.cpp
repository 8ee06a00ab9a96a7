// The six report templates of the report dialog, rendered to PDF for a month of a small hospital: which
// lines each report holds and the totals it adds up to.
#include "admin/AuditReport.h"
#include "core/CoreFixture.h"
#include "core/modFunctions.h"
#include "demo/DemoHospital.h"
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// March 2025 of the laboratory (LB) and x-ray (XR), which E100 works with, and ultrasound (US), which he
// holds with access off. In-patient 5001 of DELA CRUZ and out-patient visit 7001B of SANTOS; AQUINO pays
// in cash. Lines on the first and last moments of the month count; those just outside do not.
const QString Month = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES
  ('LB', 'LABORATORY'), ('XR', 'X-RAY'), ('US', 'ULTRASOUND');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'XR', 'X-RAY', 'Y', 1), ('E100', 'US', 'ULTRASOUND', 'Y', 0),
  ('E200', 'US', 'ULTRASOUND', 'Y', 1);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H1', 'DELA CRUZ', 'JUAN', 'REYES'), ('H2', 'SANTOS', 'MARIA', 'LIM'), ('H3', 'AQUINO', 'PEDRO', 'DIAZ');
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT'), ('LB', '1011', 'URINALYSIS'), ('XR', '2001', 'CHEST PA');
INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, UserID,
  Description, PatientType, DRCR, RefNum) VALUES
  ('H1', '5001', '1001', 250, 1, '2025-03-01 00:00:00', 'LB', 'E100', 'COMPLETE BLOOD COUNT', 'I', 'D', 'G10C'),
  ('H1', '5001', '1011', 240, 2, '2025-03-03 10:15:00', 'LB', 'E100', 'URINALYSIS', 'I', 'D', 'G11C'),
  ('H1', '5001', '1011', -120, -1, '2025-03-04 08:00:00', 'LB', 'E100', 'URINALYSIS', 'I', 'C', 'G11C'),
  ('H1', '5001', '1001', 250, 1, '2025-03-31 23:59:59', 'LB', 'E300', 'COMPLETE BLOOD COUNT', 'I', 'D', 'G12C'),
  ('H1', '5001', '1001', 999, 1, '2025-02-28 23:59:59', 'LB', 'E100', 'COMPLETE BLOOD COUNT', 'I', 'D', 'G09C'),
  ('H1', '5001', '1001', 999, 1, '2025-04-01 00:00:00', 'LB', 'E100', 'COMPLETE BLOOD COUNT', 'I', 'D', 'G13C'),
  ('H1', '5001', '2001', 350, 1, '2025-03-03 11:00:00', 'XR', 'E100', 'CHEST PA', 'I', 'D', 'G14C');
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, UserID,
  Description, PatientType, DRCR, RefNum) VALUES
  ('H2', '7001B', '1001', 275, 1, '2025-03-03 09:00:00', 'LB', 'E100', 'COMPLETE BLOOD COUNT', 'O', 'D', 'G20C'),
  ('H2', '7001B', '2505', 777, 1, '2025-03-05 09:00:00', 'US', 'E200', 'PELVIC ULTRASOUND', 'O', 'D', 'G21C');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, PatientName, RevenueID, ItemID, Quantity, Amount,
  UserID, TransDate, ORNumber, RecordStatus) VALUES
  ('GC1', 'H3', '8001B', 'AQUINO, PEDRO', 'LB', '1001', 1, 300, 'E100', '2025-03-03 14:00:00', 'OR5501', '1'),
  ('GC2', 'H3', '8001B', 'AQUINO, PEDRO', 'LB', '1011', 1, 150, 'E100', '2025-03-05 14:00:00', NULL, '0'),
  ('GC3', 'H3', '8001B', 'AQUINO, PEDRO', 'LB', '1011', 1, 120, 'E100', '2025-03-05 15:00:00', NULL, '1');
)SQL";

class ReportTemplates : public ::testing::Test {
  protected:
    void SetUp() override {
        coretest::signInAs(coretest::hospital(Month));
        Module1.HospitalCompany = "St. Anne General Hospital";
        Module1.HospitalAddress = "12 Rizal Avenue, Quezon City";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        Module1 = {};
        report::setProgramFolder({});
    }
    // The report the dialog opens for the choice (March unless another period is given), as its text with
    // the layout's blanks squeezed.
    QString render(const QString& settingType, const QString& scope, const QString& revenue = {},
                   const QString& description = {}, QDate start = QDate(2025, 3, 1),
                   QDate end = QDate(2025, 3, 31)) {
        const auto call =
            AuditReport::ReportFor({settingType, scope, start, end, revenue, description},
                                   {"E100", "Ana Reyes", Module1.HospitalCompany, Module1.HospitalAddress});
        if (!call) {
            ADD_FAILURE() << "no report";
            return {};
        }
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
        const QString pdf = dir.filePath("report.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        if (qEnvironmentVariableIsSet("GC_KEEP_REPORT"))
            QFile::copy(pdf, qEnvironmentVariable("GC_KEEP_REPORT"));
        return reporttest::pdfText(pdf).simplified();
    }
    QTemporaryDir dir;
};

TEST_F(ReportTemplates, AuditOfOneRevenue) {
    const QString text = render(AuditReport::Audit, AuditReport::ScopeSingle, "LB", "LABORATORY");
    EXPECT_TRUE(text.contains("LABORATORY AUDIT REPORT")) << text.toStdString();
    EXPECT_TRUE(text.contains("For the period 03/01/2025 to 03/31/2025"));
    EXPECT_TRUE(text.contains("Prepared by: Ana Reyes"));
    EXPECT_TRUE(
        text.contains("03/03/2025 10:15 AM G11C DELA CRUZ, JUAN REYES 5001 IPD 1011 URINALYSIS 2 240.00"));
    EXPECT_TRUE(text.contains("-1 -120.00 CREDIT"));
    EXPECT_TRUE(text.contains("AQUINO, PEDRO DIAZ 8001B CASH 1001 COMPLETE BLOOD COUNT 1 300.00 OR5501"));
    // The revoked assessment counts nothing: 0.00, its own amount under the mark; the unpaid one counts.
    EXPECT_TRUE(text.contains("GC2 AQUINO, PEDRO DIAZ 8001B CASH 1011 URINALYSIS 1 0.00 REVOKED E100 150.00"));
    EXPECT_TRUE(text.contains("GC3 AQUINO, PEDRO DIAZ 8001B CASH 1011 URINALYSIS 1 120.00 UNPAID E100"));
    EXPECT_TRUE(text.contains("03/31/2025 11:59 PM G12C"));
    EXPECT_FALSE(text.contains("999.00"));
    EXPECT_FALSE(text.contains("CHEST PA"));
    // 250 + 240 - 120 + 250 + 275 + 300 + 120; the revoked 150 is listed but not counted.
    EXPECT_TRUE(text.contains(
        "Total of LABORATORY (8 transactions, of which unpaid cash assessments: 1 for 120.00) 1,315.00"));
    EXPECT_TRUE(text.contains(
        "GRAND TOTAL (8 transactions, of which unpaid cash assessments: 1 for 120.00): 1,315.00 "
        "Cash assessments are counted whether paid or not; an unpaid one is marked UNPAID."));
}

TEST_F(ReportTemplates, AuditOfAllTheUsersRevenues) {
    const QString text = render(AuditReport::Audit, AuditReport::ScopeAll);
    EXPECT_TRUE(text.contains("Audit Report For the period 03/01/2025 to 03/31/2025")) << text.toStdString();
    EXPECT_TRUE(text.contains(
        "Total of LABORATORY (8 transactions, of which unpaid cash assessments: 1 for 120.00) 1,315.00"));
    EXPECT_TRUE(
        text.contains("03/03/2025 11:00 AM G14C DELA CRUZ, JUAN REYES 5001 IPD 2001 CHEST PA 1 350.00"));
    // Without unpaid assessments a total says nothing of them.
    EXPECT_TRUE(text.contains("Total of X-RAY (1 transactions) 350.00"));
    EXPECT_LT(text.indexOf("LABORATORY (LB)"), text.indexOf("X-RAY (XR)"));
    // Ultrasound is E100's with access off, and E200's.
    EXPECT_FALSE(text.contains("PELVIC ULTRASOUND"));
    EXPECT_TRUE(text.contains(
        "GRAND TOTAL (9 transactions, of which unpaid cash assessments: 1 for 120.00): 1,665.00"));
    EXPECT_TRUE(text.contains("Prepared by: Ana Reyes"));
}

// Per item: charges counted (a credit is no charge), quantities and amounts net of credits, for in-patients,
// out-patients and cash (revoked assessments left out, unpaid ones counted), with the revenue's and the
// grand totals, each with the unpaid cash assessments it holds.
TEST_F(ReportTemplates, SummaryOfOneRevenueAndOfAll) {
    const QString single = render(AuditReport::Summary, AuditReport::ScopeSingle, "LB", "LABORATORY");
    EXPECT_TRUE(single.contains("LABORATORY SUMMARY REPORT For the period 03/01/2025 to 03/31/2025"))
        << single.toStdString();
    EXPECT_TRUE(single.contains("1001 COMPLETE BLOOD COUNT 2 2 500.00 1 1 275.00 1 1 300.00 1,075.00"));
    EXPECT_TRUE(single.contains("1011 URINALYSIS 1 1 120.00 0 0 0.00 1 1 120.00 240.00"));
    EXPECT_TRUE(single.contains("Total of LABORATORY 3 3 620.00 1 1 275.00 2 2 420.00 1,315.00 "
                                "of which unpaid cash assessments 1 1 120.00 "));
    EXPECT_TRUE(single.contains("GRAND TOTAL 3 3 620.00 1 1 275.00 2 2 420.00 1,315.00 "
                                "of which unpaid cash assessments 1 1 120.00 "
                                "Cash assessments are counted whether paid or not"));
    EXPECT_TRUE(single.contains("Prepared by: Ana Reyes"));

    const QString all = render(AuditReport::Summary, AuditReport::ScopeAll);
    EXPECT_TRUE(all.contains("Summary Report For the period")) << all.toStdString();
    EXPECT_TRUE(all.contains("2001 CHEST PA 1 1 350.00 0 0 0.00 0 0 0.00 350.00 "
                             "Total of X-RAY 1 1 350.00 0 0 0.00 0 0 0.00 350.00 GRAND TOTAL"));
    EXPECT_FALSE(all.contains("PELVIC ULTRASOUND"));
    EXPECT_TRUE(all.contains("GRAND TOTAL 4 4 970.00 1 1 275.00 2 2 420.00 1,665.00 "
                             "of which unpaid cash assessments 1 1 120.00"));
}

// Income: the bills' charges less their credits and the paid, valid assessments only.
TEST_F(ReportTemplates, IncomeDetailedAndByDay) {
    const QString detailed =
        render(AuditReport::IncomeDetailed, AuditReport::ScopeSingle, "LB", "LABORATORY");
    EXPECT_TRUE(
        detailed.contains("INCOME REPORT (DETAILED) LABORATORY (LB) For the period 03/01/2025 to 03/31/2025"))
        << detailed.toStdString();
    EXPECT_TRUE(
        detailed.contains("03/04/2025 08:00 AM G11C DELA CRUZ, JUAN REYES 5001 1011 URINALYSIS -1 -120.00"));
    EXPECT_TRUE(detailed.contains("Total of IN-PATIENTS (4 lines) 620.00"));
    EXPECT_TRUE(detailed.contains("Total of OUT-PATIENTS (1 lines) 275.00"));
    EXPECT_TRUE(detailed.contains("AQUINO, PEDRO DIAZ 8001B 1001 COMPLETE BLOOD COUNT 1 300.00 OR5501"));
    EXPECT_TRUE(detailed.contains("Total of CASH (1 lines) 300.00"));
    EXPECT_FALSE(detailed.contains("GC2"));
    EXPECT_FALSE(detailed.contains("GC3"));
    EXPECT_TRUE(detailed.contains("GRAND TOTAL (6 lines): 1,195.00 Cash assessments are income once paid: "
                                  "unpaid and revoked assessments are not counted."));
    EXPECT_LT(detailed.indexOf("IN-PATIENTS"), detailed.indexOf("OUT-PATIENTS"));
    EXPECT_LT(detailed.indexOf("OUT-PATIENTS"), detailed.indexOf("CASH"));

    const QString byDay = render(AuditReport::IncomeSummary, AuditReport::ScopeSingle, "LB", "LABORATORY");
    EXPECT_TRUE(
        byDay.contains("INCOME REPORT (SUMMARY) LABORATORY (LB) For the period 03/01/2025 to 03/31/2025"))
        << byDay.toStdString();
    EXPECT_TRUE(byDay.contains("03/01/2025 1 250.00 0.00 0.00 250.00 "
                               "03/03/2025 3 240.00 275.00 300.00 815.00 "
                               "03/04/2025 1 -120.00 0.00 0.00 -120.00 "
                               "03/31/2025 1 250.00 0.00 0.00 250.00 "
                               "GRAND TOTAL 6 620.00 275.00 300.00 1,195.00 "
                               "Cash assessments are income once paid"));
}

// The summary of every revenue of the demo hospital's supervisor for a month runs over pages, some
// revenues' headings moved to a new page to stay with their rows: every revenue's heading and the closing
// line are still printed, each once.
TEST_F(ReportTemplates, ALongSummaryPrintsEveryRevenueAndItsClosingLine) {
    std::shared_ptr<db::Connection> demoHospital = testsupport::freshDb();
    demo::Options o;
    o.today = QDate(2026, 12, 15);
    demo::generate(*demoHospital, o);
    coretest::signInAs(demoHospital, "1007");
    const auto call = AuditReport::ReportFor(
        {AuditReport::Summary, AuditReport::ScopeAll, QDate(2026, 11, 1), QDate(2026, 11, 30), {}, {}},
        {"1007", "FLORES, EDUARDO CASTILLO", "SAN LORENZO GENERAL HOSPITAL", "RIZAL AVENUE"});
    ASSERT_TRUE(call);
    modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
    const auto document = Module1.CurrentReport->Build();
    ASSERT_GE(document->PageCount(), 3);
    ASSERT_GE(document->Groups().size(), 10u);
    const QString pdf = dir.filePath("summary.pdf");
    document->WritePdf(pdf);
    const QString text = reporttest::pdfText(pdf).simplified();
    // A heading is the revenue's name and code over its table's column titles.
    for (const report::GroupEntry& g : document->Groups())
        EXPECT_EQ(text.count(QRegularExpression(QRegularExpression::escape(g.Label) + " \\([A-Z]+\\) Item ")), 1)
            << g.Label.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Prepared by: FLORES, EDUARDO CASTILLO Page %1 of %1")
                                  .arg(document->PageCount())))
        << text.right(300).toStdString();
}

// A period without transactions says so, with zero totals.
TEST_F(ReportTemplates, EmptyPeriods) {
    const auto renderApril = [&](const QString& settingType) {
        return render(settingType, AuditReport::ScopeSingle, "LB", "LABORATORY", QDate(2025, 4, 2),
                      QDate(2025, 4, 30));
    };
    EXPECT_TRUE(renderApril(AuditReport::Audit)
                    .contains("No transactions in this period. GRAND TOTAL (0 transactions): 0.00"));
    EXPECT_TRUE(renderApril(AuditReport::Summary)
                    .contains("No transactions in this period. GRAND TOTAL 0 0 0.00 0 0 0.00 0 0 0.00 0.00"));
    EXPECT_TRUE(renderApril(AuditReport::IncomeDetailed)
                    .contains("No income in this period. GRAND TOTAL (0 lines): 0.00"));
    EXPECT_TRUE(renderApril(AuditReport::IncomeSummary)
                    .contains("No income in this period. GRAND TOTAL 0 0.00 0.00 0.00 0.00"));
}

// The audits' lines come in order from the indexes of each kind of line, so the first page shows once the
// first lines are read: the database sorts no more than the lines of one moment (by slip number), never
// every line of the period before the first.
TEST_F(ReportTemplates, TheAuditsReadTheirLinesInOrderWithoutSortingThePeriod) {
    for (const QString& scope : {AuditReport::ScopeSingle, AuditReport::ScopeAll}) {
        const auto call = AuditReport::ReportFor(
            {AuditReport::Audit, scope, QDate(2025, 3, 1), QDate(2025, 3, 31), "LB", "LABORATORY"},
            {"E100", "Ana Reyes", Module1.HospitalCompany, Module1.HospitalAddress});
        ASSERT_TRUE(call);
        SCOPED_TRACE(call->templateName.toStdString());
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
        const report::Report& r = *Module1.CurrentReport;
        const auto lines =
            std::find_if(r.Tables().begin(), r.Tables().end(),
                         [&](const report::DatabaseTable& q) { return q.Name == r.GroupQuery(); });
        ASSERT_NE(lines, r.Tables().end());
        db::NamedParams params;
        for (const QString& name : lines->ParameterNames)
            params.emplace_back(name, Module1.CurrentReport->ParameterFieldByName(name)->CurrentValue());
        QStringList steps;
        for (db::Recordset plan = Module1.connection().open("EXPLAIN QUERY PLAN " + lines->Sql, params);
             !plan.Eof(); plan.MoveNext())
            steps << plan.Fields("detail").toString();
        EXPECT_FALSE(steps.contains("USE TEMP B-TREE FOR ORDER BY")) << steps.join('\n').toStdString();
        EXPECT_TRUE(steps.contains("MERGE (UNION ALL)")) << steps.join('\n').toStdString();
    }
}

} // namespace
