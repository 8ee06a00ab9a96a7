/*
 * Turns the dialog's choices into a report call, without a database or any state of its own. The
 * family selects the branch and the scope the template within it; the dates go in as PeriodText
 * writes them. Values are matched by position, so each list must keep its template's order.
 * ReportFor does not check the period: PeriodValid is a separate call.
 */
#include "admin/AuditReport.h"

namespace AuditReport {

bool OffersAllRevenues(const QString& settingType) {
    return settingType == Audit || settingType == Summary;
}

QString PeriodText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// The zero-padded year, month and day make text order the same as date order. With a server date
// of 2026/03/09, an end of 2026/03/10 is refused, while a start and end both on 2026/03/09 pass.
bool PeriodValid(const QDate& serverDate, const QDate& start, const QDate& end) {
    const QString today = PeriodText(serverDate), from = PeriodText(start), to = PeriodText(end);
    return !(to > today || from > to);
}

std::optional<ReportCall> ReportFor(const Choice& c, const Printer& p) {
    const QString start = PeriodText(c.start), end = PeriodText(c.end);
    const QString revenue = c.revenue.trimmed(), description = c.description.trimmed();
    // Any scope other than "A" is handled as a single revenue.
    const bool all = c.scope == ScopeAll;
    if (c.settingType == Audit) {
        if (all)
            return ReportCall{QStringLiteral("\\Reports\\AllRevenueTransactions.rpt"),
                              {start, end, p.employeeCode, p.hospitalName, p.hospitalAddress,
                               QStringLiteral("Audit Report"), p.employeeName},
                              QStringLiteral("Audit Report")};
        // The title is built from the trimmed description: "ENDOSCOPY" prints as "ENDOSCOPY AUDIT
        // REPORT".
        return ReportCall{QStringLiteral("\\Reports\\PerRevenueTransactions.rpt"),
                          {start, end, revenue, p.employeeName, p.hospitalName, p.hospitalAddress,
                           description + QStringLiteral(" AUDIT REPORT")},
                          QStringLiteral("Audit Report")};
    }
    if (c.settingType == Summary) {
        // The employee code comes first here, unlike the audit reports; the viewer is captioned as the
        // audit's.
        if (all)
            return ReportCall{QStringLiteral("\\Reports\\AllRevenueSummary.rpt"),
                              {p.employeeCode, start, end, p.hospitalName, p.hospitalAddress,
                               QStringLiteral("Summary Report"), p.employeeName},
                              QStringLiteral("Audit Report")};
        return ReportCall{QStringLiteral("\\Reports\\PerRevenueSummary.rpt"),
                          {start, end, revenue, p.employeeName, p.hospitalName, p.hospitalAddress,
                           description + QStringLiteral(" SUMMARY REPORT")},
                          QStringLiteral("Audit Report")};
    }
    // Reached only by the income families and unknown ones, so the two templates below always
    // receive one revenue code.
    if (all)
        return std::nullopt;
    if (c.settingType == IncomeDetailed)
        return ReportCall{QStringLiteral("\\Reports\\IncomeReport_Detailed.rpt"),
                          {start, end, revenue, p.hospitalName, p.hospitalAddress},
                          QStringLiteral("Income Report Detailed")};
    if (c.settingType == IncomeSummary)
        return ReportCall{QStringLiteral("\\Reports\\IncomeReport_Summary.rpt"),
                          {start, end, revenue, p.hospitalName, p.hospitalAddress},
                          QStringLiteral("Income Report Summary")};
    return std::nullopt;
}

} // namespace AuditReport
