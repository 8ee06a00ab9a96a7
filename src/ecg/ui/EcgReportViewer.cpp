#include "ecg/ui/EcgReportViewer.h"

#include "core/Module1.h"
#include "core/ui/frmReportViewer.h"
#include "platform/report/ui/ReportView.h"

namespace ecg {

frmReportViewer* ShowEcgReport(const QString& caption) {
    auto* viewer = new frmReportViewer; // deletes itself when it closes
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    try {
        viewer->CRViewer1->setReportSource(Module1.CurrentReport);
        viewer->CRViewer1->setDisplayGroupTree(false);
        viewer->CRViewer1->ViewReport();
    } catch (...) {
        delete viewer;
        Module1.CurrentReport.reset();
        throw;
    }
    viewer->setWindowTitle(caption);
    viewer->show();
    Module1.CurrentReport.reset();
    return viewer;
}

} // namespace ecg
