/*
 * Sets up the pharmacy request window from a fixed layout and its own grid, opens it for one
 * patient, and on Save passes that patient's complete rows to the pharmacy save in a single call.
 */
#include "ward_requests/ui/frmPHEntry.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "ward_requests/PharmacySave.h"

using namespace ward_requests;

namespace {

// The button points are listed as Save, Cancel, Delete, so the third one, at x 7155, is the
// leftmost.
const RequestWindowLayout Layout{
    "frmPHEntry", "Pharmacy Request Entry",
    // A fixed dialog border without minimise and maximise buttons, and no button in the task bar.
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, 11700, 5820,
    QRect(120, 120, 11460, 4920), "rgb(192, 255, 255)", QRect(120, 5160, 6900, 495),
    // Left to right: Delete, Save, Cancel.
    {QPoint(8640, 5160), QPoint(10125, 5160), QPoint(7155, 5160)}, {2, 0, 1}};

} // namespace

frmPHEntry::frmPHEntry() : RequestEntryWindow(Layout, PharmacyGrid(), SkippedCols) {}

void frmPHEntry::Open(const SelectedPatient& patient, QWidget* owner) {
    frmPHEntry& w = get();
    // Must precede the modal Show, which returns only once the window is closed; Save reads this
    // patient.
    w.Patient = patient;
    w.Show(ui::vbModal, owner);
}

void frmPHEntry::Save() {
    const auto rows = CompleteRows<PharmacyRequestRow>();
    PharmacySaveContext c;
    c.Patient = Patient;
    c.DoctorCode = AttendingDoctorCode(*Module1.PatientSearch, Patient);
    c.EmployeeCode = Module1.CurrentUser->employeecode();
    c.RevenueCode = Module1.RevenueCode;
    SavePharmacyRequest(Module1.connection(), rows, c);
    // Comes last, so an exception from the save leaves the window open with its rows.
    Unload();
}
