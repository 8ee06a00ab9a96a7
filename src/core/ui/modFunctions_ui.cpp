#include "core/ui/modFunctions_ui.h"

#include "core/ui/frmReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Wait.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

#include <memory>

namespace modFunctions {

void UnloadAllForms() {
    // Child windows of the main window go with it; the main window itself is closing already.
    // The main window is the one that holds the workspace.
    const QWidget* main = ui::mdiArea() ? ui::mdiArea()->window() : nullptr;
    std::vector<QPointer<ui::FormBase>> open;
    for (ui::FormBase* form : ui::Forms()) {
        if (form == main) continue;
        if (form->isMdiChild()) continue;
        open.emplace_back(form);
    }
    for (const QPointer<ui::FormBase>& form : open)
        if (form) form->unload(ui::vbFormCode);
}

void ShowReportViewer(bool showGroupTree, const QString& caption, bool directPrint) {
    auto viewer = std::make_unique<frmReportViewer>();
    viewer->ShowGroupTree = showGroupTree;
    viewer->setWindowTitle(caption);
    viewer->DirectPrint = directPrint;
    // The report is built before the window shows, so a report that fails reaches the caller as its
    // error and no empty viewer is left open. The pointer waits while it is read and laid out.
    {
        ui::WaitCursor wait;
        viewer->Form_Load();
    }
    ui::showModal(viewer.get(), QApplication::activeWindow());
}

} // namespace modFunctions
