#pragma once

#include "platform/db/Value.h"

#include <QDate>
#include <QString>

#include <optional>

// The work behind the report dialog (frmAuditReport): which template it opens, with which values in
// which order, under which caption, and whether a period may be printed.
namespace AuditReport {

// The report families, as the Reports menu sets them.
inline const QString Audit = QStringLiteral("Audit");
inline const QString Summary = QStringLiteral("Summary");
inline const QString IncomeDetailed = QStringLiteral("Income_Detailed");
inline const QString IncomeSummary = QStringLiteral("Income_Summary");

// The scope chosen in the dialog: every revenue code the user works with, or one.
inline const QString ScopeAll = QStringLiteral("A");
inline const QString ScopeSingle = QStringLiteral("B");

// Whether the family has a report over all revenues (the income reports have none).
bool OffersAllRevenues(const QString& settingType);

// A report date as the templates receive it: "yyyy/mm/dd".
QString PeriodText(const QDate& date);

// A period may be printed when its end is not after the server's date and its start not after its end,
// compared as the templates' date texts.
bool PeriodValid(const QDate& serverDate, const QDate& start, const QDate& end);

// What the dialog holds when Ok is pressed.
struct Choice {
    QString settingType;
    QString scope;
    QDate start;
    QDate end;
    QString revenue;     // the revenue code's box, as typed or selected
    QString description; // the revenue's name, as selected
};

// Who prints, and for which hospital.
struct Printer {
    QString employeeCode;
    QString employeeName;
    QString hospitalName;
    QString hospitalAddress;
};

// One report to open: the template below the program's folder ("\Reports\X.rpt"), its values in the
// template's order, and the viewer's caption.
struct ReportCall {
    QString templateName;
    db::Params values;
    QString caption;
};

// The report of the family and scope, or none (an income report has no scope "all revenues").
std::optional<ReportCall> ReportFor(const Choice& choice, const Printer& printer);

} // namespace AuditReport
