#include "ward_requests/ui/frmCSEntry.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Dialogs.h"
#include "ward_requests/PharmacySave.h"
#include "ward_requests/SupplySave.h"

#include <QScrollBar>

using namespace ward_requests;

namespace {

const RequestWindowLayout Layout{
    "frmCSEntry", "CSR Request Entry",
    // A fixed single border without minimise and maximise buttons; a window of its own in the task bar.
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, 10440, 6390,
    QRect(120, 120, 8655, 5640), "white", QRect(240, 5880, 4335, 495),
    // One column right of the grid, top to bottom: Cancel, Save, Delete.
    {QPoint(8880, 720), QPoint(8880, 120), QPoint(8880, 1320)}, {1, 0, 2}};

} // namespace

frmCSEntry::frmCSEntry() : RequestEntryWindow(Layout, CSRGrid(), SkippedCols) {}

void frmCSEntry::Open(const SelectedPatient& patient) {
    frmCSEntry& w = get();
    w.Patient = patient;
    w.Show(ui::vbModal, nullptr);
}

void frmCSEntry::Form_Load() {
    RequestEntryWindow::Form_Load();
    mshflexEntry->verticalScrollBar()->setTracking(true); // the rows move while the scroll box is dragged
}

void frmCSEntry::Save() {
    const auto rows = CompleteRows<SupplyRequestRow>();
    SupplySaveContext c;
    c.Patient = Patient;
    c.DoctorCode = AttendingDoctorCode(*Module1.PatientSearch, Patient);
    c.EmployeeCode = Module1.CurrentUser->employeecode();
    c.DeptCode = Module1.DeptCode;
    c.ServerNow = [] { return Module1.GetServerDate(); };
    // A failure rolls everything back and keeps the window with its rows; the confirmation comes only
    // once the requests are committed, and only when a request was written.
    SaveSupplyRequest(Module1.connection(), rows, c);
    if (!rows.empty())
        ui::MsgBox(QStringLiteral("Transaction successfully saved ."), ui::vbOKOnly,
                   QStringLiteral("message"));
    Unload();
}
