#include "results/ui/ResultDispatch.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "results/ui/MainLink.h"
#include "results/ui/frmEEGResult.h"
#include "results/ui/frmEMGResult.h"
#include "results/ui/frmEarCareResult.h"
#include "results/ui/frmStandardResult.h"

#include <QLineEdit>

namespace results {

namespace {

// A fixed-layout window still open for an earlier row is closed, so that it loads afresh for this one;
// false when the user keeps its unsaved typing.
template <class Window>
bool freeWindow() {
    if (!Window::loaded())
        return true;
    if (Window::get().HasUnsavedTyping() &&
        ui::MsgBox(DiscardUnsavedResult, ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return false;
    return Window::Unload();
}

bool freeWindowFor(ResultWindow window) {
    switch (window) {
    case ResultWindow::EarCare:
        return freeWindow<frmEarCareResult>();
    case ResultWindow::EMG:
        return freeWindow<frmEMGResult>();
    case ResultWindow::EEG:
        return freeWindow<frmEEGResult>();
    case ResultWindow::Standard:
        return freeWindow<frmStandardResult>();
    case ResultWindow::Template:
        break;
    }
    return true;
}

template <class Window>
void openFixedLayout(const Dispatch& d) {
    Window& w = Window::get(); // loads for the selected patient and the opening values
    w.setTransaction(d.RefNum, d.SelectedResultID, d.ResultItemID, d.ResultAmount);
    if (w.txtRevenueid)
        w.txtRevenueid->setText(d.ResultDeptCode);
    w.Show(ui::vbModeless, MainWindowWidget());
}

} // namespace

void OpenResultWindow(const Dispatch& d) {
    try {
        if (!freeWindowFor(d.Window))
            return;
        Module1.ResultDeptCode = d.ResultDeptCode;
        Module1.ResultItemID = d.ResultItemID;
        SetMainPatient(d.Patient);
        Module1.ResultAmount = d.ResultAmount;
        Module1.ResultInquiryMode = d.ResultInquiryMode;
        Module1.SelectedResultID = d.SelectedResultID;
        switch (d.Window) {
        case ResultWindow::EarCare:
            openFixedLayout<frmEarCareResult>(d);
            break;
        case ResultWindow::EMG:
            openFixedLayout<frmEMGResult>(d);
            break;
        case ResultWindow::EEG:
            openFixedLayout<frmEEGResult>(d);
            break;
        case ResultWindow::Standard:
            openFixedLayout<frmStandardResult>(d);
            break;
        case ResultWindow::Template:
            // The template window is not built yet: its header is read (so a failure shows) and nothing opens.
            ReadTemplatePatient(Module1.connection(), d.Patient.HospNum, d.Patient.IdNum);
            break;
        }
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e));
    }
}

} // namespace results
