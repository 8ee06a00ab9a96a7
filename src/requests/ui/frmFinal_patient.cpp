// The request form's patient: the header loaded at every activation, and the reset when the patient
// list opens another patient in the open form.
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "request_orders/ui/RequestRoutines.h"
#include "requests/PatientHeader.h"

void frmFinal::clearHeader() {
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtSex, txtStatus, txtDob, txtAge, txtAddress,
                           txtRoom, txtDateAdmitted, txtAttendingDr, txtCompanyName})
        box->clear();
}

void frmFinal::LoadPatientInfo() {
    const QString hospNum = txtPno->text();
    const QString idNum = txtId->text();
    if ((!loadedHospNum_.isEmpty() || !loadedIdNum_.isEmpty()) && (hospNum != loadedHospNum_ || idNum != loadedIdNum_))
        // Nothing ordered or ticked for one patient is carried over to the next. The set-up empties the
        // order list and fills every list afresh, the pickers' too, so no tick stays; the pickers stay
        // loaded (building them again is most of an opening's time).
        setUpLists();
    loadedHospNum_ = hospNum;
    loadedIdNum_ = idNum;

    const requests::PatientHeader h = requests::LoadPatientHeader(*Module1.PatientSearch, idNum, hospNum);
    clearHeader();
    patientLoaded_ = h.Found;
    // A patient that is not found leaves no header and no room class of an earlier one. The class is the
    // form's own: a charge window open for another patient keeps pricing by its patient's class.
    roomClassID_ = h.RoomClassID;
    if (h.Found) {
        txtLastName->setText(h.LastName);
        txtFirstName->setText(h.FirstName);
        txtMiddleName->setText(h.MiddleName);
        txtSex->setText(h.Sex);
        txtStatus->setText(h.Status);
        txtDob->setText(h.Dob);
        txtAge->setText(h.Age);
        txtAddress->setText(h.Address);
        txtRoom->setText(h.Room);
        txtDateAdmitted->setText(h.DateAdmitted);
        txtAttendingDr->setText(h.AttendingDr);
        txtCompanyName->setText(h.CompanyName);
    }

    pctMeter->show();
    pctMeter->raise();
    Get_CanPenProc();
    pctMeter->hide();
    request_orders::LoadOtherInfo();
}
