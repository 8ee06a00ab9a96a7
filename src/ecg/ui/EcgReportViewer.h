#pragma once

#include <QString>

class frmReportViewer;

namespace ecg {

// Shows Module1.CurrentReport in a viewer window of its own, without the group tree and without
// waiting, under the caption; the viewer keeps the report and Module1.CurrentReport is released. The
// viewer closes itself when the user closes it. A report that cannot be built raises its error, and no
// viewer stays.
frmReportViewer* ShowEcgReport(const QString& caption);

// Opens the report template `file` (OpenEcgReport), gives its ENCODER parameter the signed-in
// user's employee code and shows it as ShowEcgReport does.
void ShowEncodedEcgReport(const QString& file, const QString& caption);

} // namespace ecg
