// Sending the order list to the nursing stations' log-book.
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "core/PatientAccount.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "request_orders/OrderList.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestRoutines.h"
#include "requests/RequestSave.h"
#include "requests/ui/frmRequestingDoctor.h"

namespace {

void notify(const QString& text, int icon) {
    ui::MsgBox(text, icon, QStringLiteral("Notification"));
}

} // namespace

// Both answers and tells: when the result is true the user has already seen the message, so a
// caller only has to stop. It is also the first account check of the Other Departments list and
// the search buttons.
bool frmFinal::IsAccountClosed() {
    const QString id = txtId->text();
    if (!PatientAccount::IsClosed(*Module1.PatientSearch, id, txtPno->text(),
                                  request_orders::PatientTypeOf(id)))
        return false;
    notify(QStringLiteral("The patient's account has already been closed. ") + QStringLiteral("\r\n\r\n") +
               QStringLiteral("If you have transactions to make, please notify the Billing staff") +
               QStringLiteral(" immediately for further instructions."),
           ui::vbExclamation);
    return true;
}

void frmFinal::CheckPatientTransfer() {
    // Reset first, so that a transfer found for an earlier patient does not make cmdSave_Click
    // discard this one's orders.
    Module1.PatientTransferred = false;
    if (const auto message =
            requests::PatientTransferMessage(Module1.connection(), txtId->text(), txtPno->text(), txtRoom->text())) {
        ui::MsgBox(*message);
        Module1.PatientTransferred = true;
    }
}

// The checks that can end the save come first, so the user is not asked for a doctor and an access
// code for a list that cannot be sent.
void frmFinal::cmdSave_Click() {
    if (IsAccountClosed())
        return;
    if (requests::HasDischargeNotice(Module1.connection(), txtId->text())) {
        notify(QStringLiteral("Final discharge order was already sent for ") + txtLastName->text() +
                   QLatin1Char(' ') + txtFirstName->text() + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("You have to revoke the discharge order to send additional requests."),
               ui::vbCritical);
        return;
    }
    if (request_orders::OrdersEmpty(request_orders::FlexTextGrid(*mshflexOrders))) {
        notify(QStringLiteral("No data to save!"), ui::vbInformation);
        return;
    }
    CheckPatientTransfer();
    // Orders entered before the transfer was noticed are dropped, not saved; the user has been
    // told by CheckPatientTransfer.
    if (Module1.PatientTransferred) {
        resetOrders();
        return;
    }

    frmRequestingDoctor::get().Show(ui::vbModal);
    // Closed without a doctor: the save ends with nothing written.
    if (Module1.RequestingDoctorCode.trimmed().isEmpty() || Module1.RequestingDoctorName.trimmed().isEmpty())
        return;
    // Repeats until a user is validated or the user answers No. Leaving here keeps the order list
    // as it was, so the save can be started again.
    for (;;) {
        frmTransaction_UserValidation::get().Show(ui::vbModal);
        if (!Module1.ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Entered request(s) were not saved! ") + QStringLiteral("\r\n") +
                           QStringLiteral("Do you want to save and send the request(s)?"),
                       ui::vbYesNo + ui::vbInformation, QStringLiteral("Confirmation")) != ui::vbYes)
            return;
    }

    // Disabled so that a second click cannot start another save while this one runs.
    cmdSave->setEnabled(false);
    struct Enable {
        QPushButton* b;
        // The destructor turns the button on again however the method is left, even if the reload
        // below throws.
        ~Enable() { b->setEnabled(true); }
    } enable{cmdSave};
    // Only a save that committed empties the list, and at once: whatever fails afterwards (the reload
    // shows its own error), the saved orders are not offered for a second save. After a failed save the
    // user still has them.
    if (SaveRequests())
        resetOrders();
    // Runs after a failed save too, so the history is read again in either case.
    Get_CanPenProc();
}

// Turns an exception into a message and false, which is how cmdSave_Click knows to keep the
// orders. True is returned only after the save has come back without an error.
bool frmFinal::SaveRequests() {
    try {
        // Gathers what the save needs from the form and from Module1. The doctor and the user are
        // there only because cmdSave_Click has been through both windows, so this must not be
        // called ahead of them.
        requests::RequestSaveContext c;
        c.HospNum = txtPno->text();
        c.IdNum = txtId->text();
        c.DoctorCode = Module1.RequestingDoctorCode;
        c.DoctorName = Module1.RequestingDoctorName;
        c.ValidatedUserID = Module1.ValidatedUserID;
        c.EmployeeCode = Module1.CurrentUser->employeecode();
        c.LastName = txtLastName->text();
        c.FirstName = txtFirstName->text();
        c.TransplantID = Module1.TransplantID;
        c.DialysisID = Module1.DialysisID;
        // The server's date is used, so the request time does not depend on the workstation's
        // clock.
        c.RequestDate = Module1.GetServerDate();
        requests::SaveRequests(Module1.connection(), request_orders::FlexTextGrid(*mshflexOrders), c);
        return true;
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error While Saving Request  ") + ui::errorText(e));
        return false;
    }
}
