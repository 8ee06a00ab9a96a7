// Every report of the report dialog on the demo hospital, read from its PDF as a reader would check it: the
// lines of every section add up to the section's printed total, the sections to the grand total, a line
// that a total leaves out shows 0.00 with its own amount in its remark, the unpaid cash assessments add up to
// the subtotal printed for them, and the reports of one revenue agree with one another: the audit and the
// summary count unpaid assessments, the income reports do not, and the difference is the unpaid subtotal.
// Each count agrees with the database and with what the report's closing note says it counts: the audit's
// are of every line of the period, revoked assessments included; the summary's cash charges and the income
// report's lines leave out what their notes leave out.
#include "admin/AuditReport.h"
#include "core/CoreFixture.h"
#include "core/modFunctions.h"
#include "demo/DemoHospital.h"
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/text/Money.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Amounts in the messages of failed checks as the reports print them.
void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString(QStringLiteral("#,##0.00")).toStdString();
}

namespace {

// The demo hospital's day and the month up to it: the day holds the morning's unpaid and revoked cash
// assessments.
const QDate Today(2026, 12, 15);
const QDate MonthStart(2026, 12, 1);

const QString N = QStringLiteral(R"((-?[\d,]+))");
const QString A = QStringLiteral(R"((-?[\d,]+\.\d\d))");

Money money(const QString& text) {
    bool ok = false;
    const Money m = Money::parse(text, &ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return m;
}

// A section as printed: its lines' counted columns added up, and what its total line says. The unpaid
// figures are the lines marked UNPAID (audit) and the subtotal printed for them.
struct Section {
    QString name;
    int lines = 0;
    std::vector<Money> added;
    int unpaidLines = 0;
    Money unpaid;
    int revokedLines = 0;
    bool closed = false;
    int printedLines = -1;
    std::vector<Money> printed;
    int printedUnpaidLines = 0;
    std::vector<Money> printedUnpaid; // the summary's unpaid count, quantity and amount
    Money printedUnpaidAmount;

    void add(const std::vector<Money>& columns) {
        if (added.empty())
            added.resize(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            added[c] += columns[c];
        ++lines;
    }
};

// A report read section by section, with its grand total as one more section whose "lines" are the
// sections' totals.
struct Read {
    std::vector<Section> sections;
    Section grand;
    bool hasGrand = false;
};

std::vector<Money> moneyOf(const QRegularExpressionMatch& m, int from, int to) {
    std::vector<Money> v;
    for (int i = from; i <= to; ++i)
        v.push_back(money(m.captured(i)));
    return v;
}

// The audit report: transactions, each revenue's "Total of" line and the grand total.
Read readAudit(const QString& text) {
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*\d\d/\d\d/\d{4} \d\d:\d\d [AP]M\s.*\s%1\s+%2)"
                       R"((?:\s+(REVOKED(?: %2)?|UNPAID|CREDIT|OR\d+))?\s+\d+\s*$)")
            .arg(N, A));
    static const QRegularExpression total(
        QStringLiteral(R"(^\s*Total of (.+) \((\d+) transactions)"
                       R"((?:, of which unpaid cash assessments: (\d+) for %1)?\)\s+%1\s*$)")
            .arg(A));
    static const QRegularExpression grand(
        QStringLiteral(R"(^\s*GRAND TOTAL \((\d+) transactions)"
                       R"((?:, of which unpaid cash assessments: (\d+) for %1)?\): %1\s*$)")
            .arg(A));
    // A remark too long for its column runs onto the line below, where the row's other long cells go on.
    static const QRegularExpression endsInAmount(QStringLiteral(R"((?:^|\s)%1\s*$)").arg(A));
    Read r;
    Section s;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& t = lines[i];
        if (auto m = line.match(t); m.hasMatch()) {
            const Money counted = money(m.captured(2));
            s.add({counted});
            const QString remark = m.captured(3);
            if (remark.startsWith("REVOKED")) {
                ++s.revokedLines;
                EXPECT_TRUE(counted.isZero()) << "a revoked line counts 0.00: " << t.toStdString();
                const bool ownAmount = !m.captured(4).isEmpty() ||
                                       (i + 1 < lines.size() && endsInAmount.match(lines[i + 1]).hasMatch());
                EXPECT_TRUE(ownAmount) << "a revoked line shows its own amount: " << t.toStdString();
            } else if (remark == "UNPAID") {
                ++s.unpaidLines;
                s.unpaid += counted;
            }
        } else if (auto m = total.match(t); m.hasMatch()) {
            s.name = m.captured(1);
            s.closed = true;
            s.printedLines = m.captured(2).toInt();
            s.printedUnpaidLines = m.captured(3).toInt();
            s.printedUnpaidAmount = m.captured(4).isEmpty() ? Money() : money(m.captured(4));
            s.printed = {money(m.captured(5))};
            r.grand.add(s.printed);
            r.grand.unpaidLines += s.printedUnpaidLines;
            r.grand.unpaid += s.printedUnpaidAmount;
            r.grand.revokedLines += s.revokedLines;
            r.sections.push_back(s);
            s = Section();
        } else if (auto m = grand.match(t); m.hasMatch()) {
            r.hasGrand = true;
            r.grand.closed = true;
            r.grand.printedLines = m.captured(1).toInt();
            r.grand.printedUnpaidLines = m.captured(2).toInt();
            r.grand.printedUnpaidAmount = m.captured(3).isEmpty() ? Money() : money(m.captured(3));
            r.grand.printed = {money(m.captured(4))};
        }
    }
    EXPECT_EQ(s.lines, 0) << "lines after the last total";
    // The grand total's count is of transactions, not of sections.
    r.grand.lines = 0;
    for (const Section& x : r.sections)
        r.grand.lines += x.printedLines;
    return r;
}

// The summary report: items with the number, quantity and amount of in-patients, out-patients and cash and
// their total; each revenue's total line and its unpaid cash assessments; the grand total.
Read readSummary(const QString& text) {
    const QString ten = QStringLiteral(R"(%1\s+%1\s+%2\s+%1\s+%1\s+%2\s+%1\s+%1\s+%2\s+%2\s*$)").arg(N, A);
    static const QRegularExpression total(QStringLiteral(R"(^\s*Total of (.+?)\s+)") + ten);
    static const QRegularExpression grand(QStringLiteral(R"(^\s*GRAND TOTAL\s+)") + ten);
    static const QRegularExpression unpaid(
        QStringLiteral(R"(^\s*of which unpaid cash assessments\s+%1\s+%1\s+%2\s*$)").arg(N, A));
    static const QRegularExpression item(QStringLiteral(R"(^\s*\S+\s+.+?\s+)") + ten);
    Read r;
    Section s;
    // The total line the next unpaid subtotal belongs to: a revenue's, the grand total (-1) or none (-2).
    int under = -2;
    for (const QString& t : text.split('\n')) {
        if (auto m = total.match(t); m.hasMatch()) {
            s.name = m.captured(1);
            s.closed = true;
            s.printed = moneyOf(m, 2, 11);
            r.grand.add(s.printed);
            r.sections.push_back(s);
            under = static_cast<int>(r.sections.size()) - 1;
            s = Section();
        } else if (auto m = grand.match(t); m.hasMatch()) {
            r.hasGrand = true;
            r.grand.closed = true;
            r.grand.printed = moneyOf(m, 1, 10);
            under = -1;
        } else if (auto m = unpaid.match(t); m.hasMatch()) {
            EXPECT_NE(under, -2) << "an unpaid subtotal under no total: " << t.toStdString();
            if (under == -2)
                continue;
            (under < 0 ? r.grand : r.sections[static_cast<std::size_t>(under)]).printedUnpaid =
                moneyOf(m, 1, 3);
            under = -2;
        } else if (auto m = item.match(t); m.hasMatch()) {
            const std::vector<Money> columns = moneyOf(m, 1, 10);
            EXPECT_EQ(columns[2] + columns[5] + columns[8], columns[9])
                << "in + out + cash: " << t.toStdString();
            s.add(columns);
        }
    }
    EXPECT_EQ(s.lines, 0) << "items after the last total";
    // The revenues' unpaid subtotals together, for the grand total's.
    r.grand.added.resize(10);
    for (const Section& x : r.sections)
        if (!x.printedUnpaid.empty())
            r.grand.unpaid += x.printedUnpaid[2];
    return r;
}

// The detailed income report: lines by patient type, each type's total and the grand total.
Read readIncomeDetailed(const QString& text) {
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*\d\d/\d\d/\d{4} \d\d:\d\d [AP]M\s.*\s%1\s+%2(?:\s+OR\d+)?\s*$)").arg(N, A));
    static const QRegularExpression total(
        QStringLiteral(R"(^\s*Total of (.+) \((\d+) lines\)\s+%1\s*$)").arg(A));
    static const QRegularExpression grand(
        QStringLiteral(R"(^\s*GRAND TOTAL \((\d+) lines\): %1\s*$)").arg(A));
    Read r;
    Section s;
    for (const QString& t : text.split('\n')) {
        if (auto m = line.match(t); m.hasMatch()) {
            s.add({money(m.captured(2))});
        } else if (auto m = total.match(t); m.hasMatch()) {
            s.name = m.captured(1);
            s.closed = true;
            s.printedLines = m.captured(2).toInt();
            s.printed = {money(m.captured(3))};
            r.grand.add(s.printed);
            r.sections.push_back(s);
            s = Section();
        } else if (auto m = grand.match(t); m.hasMatch()) {
            r.hasGrand = true;
            r.grand.closed = true;
            r.grand.printedLines = m.captured(1).toInt();
            r.grand.printed = {money(m.captured(2))};
        }
    }
    EXPECT_EQ(s.lines, 0) << "lines after the last total";
    r.grand.lines = 0;
    for (const Section& x : r.sections)
        r.grand.lines += x.printedLines;
    return r;
}

// The income report by day: one table of days and its grand total.
Read readIncomeByDay(const QString& text) {
    static const QRegularExpression day(
        QStringLiteral(R"(^\s*\d\d/\d\d/\d{4}\s+%1\s+%2\s+%2\s+%2\s+%2\s*$)").arg(N, A));
    static const QRegularExpression grand(
        QStringLiteral(R"(^\s*GRAND TOTAL\s+%1\s+%2\s+%2\s+%2\s+%2\s*$)").arg(N, A));
    Read r;
    Section s;
    for (const QString& t : text.split('\n')) {
        if (auto m = day.match(t); m.hasMatch()) {
            const std::vector<Money> columns = moneyOf(m, 1, 5);
            EXPECT_EQ(columns[1] + columns[2] + columns[3], columns[4])
                << "in + out + cash: " << t.toStdString();
            s.add(columns);
        } else if (auto m = grand.match(t); m.hasMatch()) {
            s.name = QStringLiteral("days");
            s.closed = true;
            s.printed = moneyOf(m, 1, 5);
            r.sections.push_back(s);
            r.hasGrand = true;
        }
    }
    return r;
}

// Each section's lines against its printed total: the counted columns, the number of lines where the
// total gives one, and the unpaid lines against their subtotal.
void expectAddsUp(const Section& s, const QString& where) {
    SCOPED_TRACE((where + ", " + s.name).toStdString());
    ASSERT_TRUE(s.closed);
    if (s.printedLines >= 0) {
        EXPECT_EQ(s.lines, s.printedLines) << "lines printed against the count on the total";
    }
    ASSERT_EQ(s.added.size(), s.printed.size()) << "lines found: " << s.lines;
    for (std::size_t c = 0; c < s.printed.size(); ++c)
        EXPECT_EQ(s.added[c].toString("#,##0.00"), s.printed[c].toString("#,##0.00")) << "column " << c + 1;
    EXPECT_EQ(s.unpaidLines, s.printedUnpaidLines) << "unpaid lines";
    EXPECT_EQ(s.unpaid.toString("#,##0.00"), s.printedUnpaidAmount.toString("#,##0.00")) << "unpaid amount";
}

class ReportTotals : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        hospital_ = testsupport::freshDb();
        demo::Options o;
        o.today = Today;
        demo::generate(*hospital_, o);
    }
    static void TearDownTestSuite() { hospital_.reset(); }
    void SetUp() override {
        coretest::signInAs(hospital_, "1001");
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        Module1 = {};
        report::setProgramFolder({});
    }

    // The report the dialog opens for the choice, as pdftotext lays its pages out.
    QString pages(const QString& settingType, const QString& scope, const QString& revenue, QDate start) {
        const auto call = AuditReport::ReportFor(
            {settingType, scope, start, Today, revenue, revenue},
            {"1001", "SANTOS, RICARDO", "SAN LORENZO GENERAL HOSPITAL", "RIZAL AVENUE"});
        if (!call) {
            ADD_FAILURE() << "no report";
            return {};
        }
        modFunctions::OpenReport(report::ProgramFolder() + call->templateName, call->values);
        const QString pdf = dir_.filePath("report.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        return reporttest::pdfText(pdf);
    }

    // The revenues with a revoked or an unpaid cash assessment in the period, and the laboratory.
    QStringList revenuesToCheck(QDate start) {
        db::Recordset rs = hospital_->open(
            "SELECT DISTINCT RevenueID FROM Billing..tbCashAssessment "
            " WHERE (RecordStatus = '0' OR coalesce(ORNumber, '') = '') AND TransDate >= ? AND TransDate < ?",
            db::Params{db::Value(start.startOfDay()), db::Value(Today.addDays(1).startOfDay())});
        QStringList revenues{"LB"};
        for (; !rs.Eof(); rs.MoveNext())
            if (!revenues.contains(rs.Fields(0).toString()))
                revenues << rs.Fields(0).toString();
        return revenues;
    }

    static std::shared_ptr<db::Connection> hospital_;
    QTemporaryDir dir_;
};
std::shared_ptr<db::Connection> ReportTotals::hospital_;

void expectEverySectionAddsUp(const Read& r, const QString& where) {
    EXPECT_FALSE(r.sections.empty()) << where.toStdString();
    for (const Section& s : r.sections)
        expectAddsUp(s, where);
    EXPECT_TRUE(r.hasGrand) << where.toStdString();
}

// The lines of the period in the database, of one revenue or of every revenue the administrator works
// with: the bills' lines and the cash assessments whatever their state (the audit's transactions), the
// revoked assessments, and what the summary and the income report count of them: the valid assessments and
// the cash patients' charges, the bills' lines and the paid, valid assessments.
struct Counted {
    long long lines = 0, revoked = 0, summaryCash = 0, incomeLines = 0;
};
Counted linesInTheDatabase(db::Connection& hospital, const QString& revenue, QDate start) {
    const QString which = revenue.isEmpty() ? QStringLiteral("RevenueID IN (SELECT g.RevenueID FROM "
                                                             "Clinical_Area..tbGenericAccess g "
                                                             "WHERE g.UserID = ? AND g.Status = 1)")
                                            : QStringLiteral("RevenueID = ?");
    const db::Params params{revenue.isEmpty() ? db::Value("1001") : db::Value(revenue),
                            db::Value(start.startOfDay()), db::Value(Today.addDays(1).startOfDay())};
    auto count = [&](const QString& table, const QString& also = {}) {
        return hospital
            .open("SELECT COUNT(*) AS Lines FROM Billing.." + table + " WHERE " + which +
                      " AND TransDate >= ? AND TransDate < ?" + also,
                  params)
            .Fields("Lines")
            .toInt();
    };
    const long long bills = count("tbBillDailyBill") + count("tbBillOPDailyOut");
    const long long valid = count("tbCashAssessment", " AND RecordStatus = '1'");
    Counted c;
    c.lines = bills + count("tbCashAssessment");
    c.revoked = count("tbCashAssessment", " AND RecordStatus = '0'");
    c.summaryCash = valid + count("tbBillOPDailyOut", " AND PatientType = 'C' AND coalesce(DRCR, '') <> 'C'");
    c.incomeLines =
        bills + count("tbCashAssessment", " AND RecordStatus = '1' AND coalesce(ORNumber, '') <> ''");
    return c;
}

// An audit's counts against the database and against what its closing note says it counts: every line of
// the period is a transaction, a revoked assessment too, with nothing added to the amounts for it.
void expectCountsAsTheNoteSays(const Section& s, const Counted& c, const QString& text,
                               const QString& where) {
    SCOPED_TRACE(where.toStdString());
    EXPECT_EQ(s.printedLines, c.lines) << "transactions counted against the lines of the period";
    EXPECT_EQ(s.revokedLines, c.revoked) << "revoked assessments listed";
    const QString note = text.simplified();
    EXPECT_TRUE(
        note.contains("A revoked assessment is counted among the transactions but adds nothing to the "
                      "amounts: it shows 0.00, its own amount after REVOKED."))
        << note.right(400).toStdString();
    EXPECT_FALSE(note.contains("not counted")) << "the note says the count leaves out what it holds";
}

// The reports over every revenue of the administrator (22 revenue codes): each revenue's lines add up to
// its total, and the revenues' totals to the grand total, unpaid subtotals included.
TEST_F(ReportTotals, EveryRevenuesSectionsAddUpToTheirTotals) {
    for (const QDate start : {Today, MonthStart}) {
        const QString period = start.toString("MM/dd") + "-" + Today.toString("MM/dd");
        const QString auditText = pages(AuditReport::Audit, AuditReport::ScopeAll, {}, start);
        const Read audit = readAudit(auditText);
        expectEverySectionAddsUp(audit, "audit of every revenue " + period);
        expectAddsUp(audit.grand, "audit of every revenue " + period + ", grand total");
        EXPECT_GT(audit.grand.unpaidLines, 0) << "the period has unpaid cash assessments";
        EXPECT_GT(audit.grand.revokedLines, 0) << "the period has revoked cash assessments";
        expectCountsAsTheNoteSays(audit.grand, linesInTheDatabase(*hospital_, {}, start), auditText,
                                  "audit of every revenue " + period);

        const Read summary = readSummary(pages(AuditReport::Summary, AuditReport::ScopeAll, {}, start));
        expectEverySectionAddsUp(summary, "summary of every revenue " + period);
        ASSERT_EQ(summary.grand.printed.size(), 10u);
        for (std::size_t c = 0; c < 10; ++c)
            EXPECT_EQ(summary.grand.added[c], summary.grand.printed[c])
                << period.toStdString() << " column " << c;
        // The revenues' unpaid subtotals add up to the grand total's, and agree with the audit's.
        ASSERT_EQ(summary.grand.printedUnpaid.size(), 3u) << period.toStdString();
        EXPECT_EQ(summary.grand.printedUnpaid[0].units() / Money::Scale, audit.grand.printedUnpaidLines);
        EXPECT_EQ(summary.grand.printedUnpaid[2], audit.grand.printedUnpaidAmount);
        EXPECT_EQ(summary.grand.unpaid, audit.grand.printedUnpaidAmount);
        EXPECT_EQ(summary.grand.printed[9], audit.grand.printed[0])
            << "the summary counts what the audit counts";
    }
}

// The reports of one revenue: every section adds up, the audit and the summary agree, and the income
// reports count the same less the unpaid cash assessments that the audit and the summary print apart.
TEST_F(ReportTotals, EachRevenuesReportsAddUpAndAgree) {
    for (const QDate start : {Today, MonthStart}) {
        bool revokedSeen = false;
        for (const QString& revenue : revenuesToCheck(start)) {
            const QString where = revenue + " " + start.toString("MM/dd") + "-" + Today.toString("MM/dd");
            SCOPED_TRACE(where.toStdString());
            const QString auditText = pages(AuditReport::Audit, AuditReport::ScopeSingle, revenue, start);
            revokedSeen = revokedSeen || auditText.contains("REVOKED");
            const Read audit = readAudit(auditText);
            expectEverySectionAddsUp(audit, "audit " + where);
            ASSERT_EQ(audit.sections.size(), 1u);
            expectAddsUp(audit.grand, "audit " + where + ", grand total");
            const Counted counted = linesInTheDatabase(*hospital_, revenue, start);
            expectCountsAsTheNoteSays(audit.sections[0], counted, auditText, "audit " + where);

            const Read summary =
                readSummary(pages(AuditReport::Summary, AuditReport::ScopeSingle, revenue, start));
            expectEverySectionAddsUp(summary, "summary " + where);
            ASSERT_EQ(summary.sections.size(), 1u);
            const Section& items = summary.sections[0];
            EXPECT_EQ(items.printed[9], audit.sections[0].printed[0]) << "summary and audit";
            // As its note says, the summary's cash charges leave the revoked assessments out.
            EXPECT_EQ(items.printed[6].units() / Money::Scale, counted.summaryCash) << "cash charges counted";
            if (audit.sections[0].printedUnpaidLines > 0) {
                ASSERT_EQ(items.printedUnpaid.size(), 3u) << "the summary's unpaid subtotal";
                EXPECT_EQ(items.printedUnpaid[0].units() / Money::Scale,
                          audit.sections[0].printedUnpaidLines);
                EXPECT_EQ(items.printedUnpaid[2], audit.sections[0].printedUnpaidAmount);
            } else {
                EXPECT_TRUE(items.printedUnpaid.empty()) << "an unpaid subtotal without unpaid assessments";
            }
            const Money income = audit.sections[0].printed[0] - audit.sections[0].printedUnpaidAmount;

            const Read detailed = readIncomeDetailed(
                pages(AuditReport::IncomeDetailed, AuditReport::ScopeSingle, revenue, start));
            expectEverySectionAddsUp(detailed, "detailed income " + where);
            expectAddsUp(detailed.grand, "detailed income " + where + ", grand total");
            EXPECT_EQ(detailed.grand.printed[0], income) << "the audit's total less its unpaid assessments";
            EXPECT_EQ(detailed.grand.printedLines, counted.incomeLines) << "lines of income counted";

            const Read byDay =
                readIncomeByDay(pages(AuditReport::IncomeSummary, AuditReport::ScopeSingle, revenue, start));
            expectEverySectionAddsUp(byDay, "income by day " + where);
            ASSERT_EQ(byDay.sections.size(), 1u);
            EXPECT_EQ(byDay.sections[0].printed[4], income);
        }
        EXPECT_TRUE(revokedSeen) << "the period has a revoked cash assessment";
    }
}

} // namespace
