#include "results/ui/ResultDispatch.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "results/ui/MainLink.h"
#include "results/ui/frmEEGResult.h"
#include "results/ui/frmEMGResult.h"
#include "results/ui/frmEarCareResult.h"
#include "results/ui/frmResultEntryTemplate.h"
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
        return freeWindow<frmResultEntryTemplate>();
    }
    return true;
}

template <class Window>
void openFixedLayout(const Dispatch& d) {
    Window& w = Window::get(); // loads for the selected patient and the opening values
    w.setTransaction(d.RefNum, d.SelectedResultID, d.ResultItemID, d.ResultAmount);
    w.TransNum = d.TransNum;
    if (w.txtRevenueid)
        w.txtRevenueid->setText(d.ResultDeptCode);
    w.Show(ui::vbModeless, MainWindowWidget());
}

// The template window loads for the selected patient; then the list's own patient query fills its header
// and the row its transaction (which its forms list is marked by), and it is shown. A failure after the
// load leaves no window behind.
void openTemplate(const Dispatch& d) {
    frmResultEntryTemplate& w = frmResultEntryTemplate::get();
    try {
        const std::optional<TemplatePatient> patient =
            ReadTemplatePatient(Module1.connection(), d.Patient.HospNum, d.Patient.IdNum);
        w.setListPatient(patient ? &*patient : nullptr);
        w.setTransaction(d.SelectedResultID, d.RefNum, d.ResultItemID, d.ResultAmount, d.ResultDeptCode);
        w.TransNum = d.TransNum;
    } catch (...) {
        frmResultEntryTemplate::Unload();
        throw;
    }
    w.ShowAsMdiChild();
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
            openTemplate(d);
            break;
        }
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e));
    }
}

} // namespace results
