#pragma once

#include <QString>

namespace report {
class Report;
}

namespace ecg {

// Opens a report template of the ECG windows (its file under the program's folder, "\Reports\X.rpt")
// into Module1.CurrentReport, every table pointed at the connection's default database. These reports
// name their hospital themselves: no report text is set. A missing or faulty template raises its error.
report::Report& OpenEcgReport(const QString& file);

} // namespace ecg
