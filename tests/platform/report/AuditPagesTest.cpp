#include "PdfText.h"

#include "admin/AuditReport.h"
#include "core/CoreFixture.h"
#include "core/modFunctions.h"
#include "demo/DemoHospital.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "support/TestDb.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using reporttest::pdfText;

// The closing GRAND TOTAL of an audit and of a detailed income of a hospital of 20,000 patients, where
// it has no room under the last table and opens the report's next page: it is printed there alone, not
// at the foot of the page before too.
TEST(AuditPages, AGrandTotalThatOpensAPageIsPrintedOnlyThere) {
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    std::shared_ptr<db::Connection> hospital = testsupport::freshDb();
    demo::Options o;
    o.today = QDate(2026, 12, 15);
    o.patients = 20000;
    demo::generate(*hospital, o);
    coretest::signInAs(hospital, "1001");
    const AuditReport::Printer printer{"1001", "SANTOS, RICARDO", "SAN LORENZO GENERAL HOSPITAL",
                                       "RIZAL AVENUE"};
    reporttest::TemplateDir dir;
    struct Case {
        QString type, revenue;
        QDate day;
        int page; // that the total opens
    };
    const Case cases[] = {
        {AuditReport::Audit, "NE", QDate(2026, 12, 15), 4},
        {AuditReport::IncomeDetailed, "XR", QDate(2026, 12, 8), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.type, c.revenue).toStdString());
        const auto call = AuditReport::ReportFor(
            {c.type, AuditReport::ScopeSingle, c.day, c.day, c.revenue, c.revenue}, printer);
        ASSERT_TRUE(call);
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
        const auto doc = Module1.CurrentReport->Build();
        const QString pdf = dir.path("report.pdf");
        doc->WritePdf(pdf);
        ASSERT_GE(doc->PageCount(), c.page);
        std::vector<int> pages;
        for (int page = 1; page <= doc->PageCount(); ++page)
            for (int n = pdfText(pdf, page, page).count(QStringLiteral("GRAND TOTAL")); n > 0; --n)
                pages.push_back(page);
        EXPECT_EQ(pages, std::vector<int>{c.page});
        // Still the case the test is about: no line of the report above the total on its page.
        const QString page = pdfText(pdf, c.page, c.page);
        EXPECT_FALSE(page.left(page.indexOf(QStringLiteral("GRAND TOTAL")))
                         .contains(QRegularExpression(QStringLiteral("\\bG\\d+C\\b|Total of"))))
            << page.toStdString();
    }
    Module1 = {};
    report::setProgramFolder({});
}
