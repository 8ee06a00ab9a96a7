#include "ecg/ui/EcgReportViewer.h"

#include "core/Module1.h"
#include "core/ui/frmReportViewer.h"
#include "ecg/EcgReport.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Report.h"

namespace ecg {

frmReportViewer* ShowEcgReport(const QString& caption) {
    auto* viewer = new frmReportViewer; // deletes itself when it closes
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(caption);
    try {
        // The viewer's own load: the report as its source, no group tree, the preview, maximised.
        viewer->Form_Load();
    } catch (...) {
        delete viewer;
        Module1.CurrentReport.reset();
        throw;
    }
    viewer->show();
    Module1.CurrentReport.reset();
    return viewer;
}

void ShowEncodedEcgReport(const QString& file, const QString& caption) {
    report::Report& r = OpenEcgReport(file);
    for (report::ParameterField& p : r.ParameterFields()) {
        if (p.Name.toUpper() == QLatin1String("ENCODER")) {
            p.ClearCurrentValueAndRange();
            p.AddCurrentValue(Module1.CurrentUser->employeecode());
        }
    }
    ShowEcgReport(caption);
}

} // namespace ecg
