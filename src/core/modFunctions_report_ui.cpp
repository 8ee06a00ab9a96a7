#include "core/modFunctions.h"

#include "core/frmReportViewer.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>

#include <memory>

namespace modFunctions {

void ShowReportViewer(bool showGroupTree, const QString& caption, bool directPrint) {
    auto viewer = std::make_unique<frmReportViewer>();
    viewer->ShowGroupTree = showGroupTree;
    viewer->setWindowTitle(caption);
    viewer->DirectPrint = directPrint;
    // The report is built before the window shows, so a report that fails reaches the caller as its
    // error and no empty viewer is left open.
    viewer->Form_Load();
    ui::showModal(viewer.get(), QApplication::activeWindow());
}

} // namespace modFunctions
