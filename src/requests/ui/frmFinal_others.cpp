// The Other Departments list and the search buttons: each opens a department's picker or the
// department request grid, after the refusals of the patient's account.
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "core/PatientAccount.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "request_dialogs/ui/ExamPicker.h"
#include "request_dialogs/ui/frmRequest.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestForm.h"
#include "requests/RequestSave.h"

namespace {

// Shared by the picker refusals and by two rows of the search-button table. That table copies the
// text on its first use, when this constant has already been built.
const QString BillingStaff =
    QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further instructions.");

// A row is one of two kinds. With no caption the department opens its picker; with a caption it
// opens the request grid under that title. A null flag means the cash-basis test does not apply,
// and chargeWords may be null only in such a row, because it is read only after the flag has
// refused.
struct OtherDept {
    const char* code;
    const char* name;                   // in the cleared message
    bool Karbeno::clsAdmission::*flag;  // pickers that the account's cash basis may refuse
    const char* chargeWords;            // of the cash-basis message
    const char* caption;                // of the request grid (nullptr: a picker)
};

// The codes must be two letters long, as they are compared with the last two characters of a list
// line. MI and MR share a name and a caption, but each is passed on under its own code.
const OtherDept Departments[] = {
    {"PT", "Physical Therapy", &Karbeno::clsAdmission::OkeyPT, "for ( Physical Therapy Charges ) by the Billing Officer. ",
     nullptr},
    {"CT", "CT-Scan ", &Karbeno::clsAdmission::OkeyCT, "for ( CT-SCAN Charges ) by the Billing Officer. ", nullptr},
    {"PA", "Pulmonary", &Karbeno::clsAdmission::OkeyRTS, "for ( Pulmonary Charges ) by the Billing Officer. ", nullptr},
    {"AU", "Audiometry", &Karbeno::clsAdmission::OkeyAU,
     "for ( Audiometry Charges ) by the Credit & Collection Officer. ", nullptr},
    {"NU", "Nuclear Medicine", &Karbeno::clsAdmission::OkeyNU, "for ( Nuclear Charges ) by the Billing Officer. ",
     nullptr},
    {"NE", "Neurology", nullptr, nullptr, nullptr},
    {"MI", "MAGNETIC RESONANCE IMAGING", nullptr, nullptr, "MRI Request Entry"},
    {"MR", "MAGNETIC RESONANCE IMAGING", nullptr, nullptr, "MRI Request Entry"},
    {"WC", "CENTRE FOR WOMEN", nullptr, nullptr, "Centre for Women Request Entry"},
    {"HS", "Heart Station", &Karbeno::clsAdmission::OkeyHS, "for ( Heart Station Charges ) by the Billing Officer. ",
     nullptr},
};

// A null result is an ordinary answer, not an error: the caller then takes the name from the list
// line and opens the request grid.
const OtherDept* departmentOf(const QString& code) {
    for (const OtherDept& d : Departments)
        if (code == QLatin1String(d.code))
            return &d;
    return nullptr;
}

// The counterpart of OtherDept for the three search buttons. Here the flag is read without a null
// test, so each row must have one, and the advice is kept per row because its wording differs.
struct SearchButton {
    const char* code;
    const char* cleared;
    bool Karbeno::clsAdmission::*flag;
    const char* caption;
    const char* chargeWords;
    QString advice;
};

// The index is not checked, so it must be 0, 1 or 2 as the three button handlers pass it; a new
// button needs its row at the matching place.
const SearchButton& searchButtonSpec(int which) {
    static const SearchButton s[] = {
        {"LB", "Patient is already cleared by (Laboratory Department). ", &Karbeno::clsAdmission::OkeyLab,
         "Laboratory Request Entry", "for ( Laboratory Charges ) by the Billing Officer. ", BillingStaff},
        {"XR", "Patient is already cleared by (Xray Department). ", &Karbeno::clsAdmission::OkeyXray,
         "Xray Request Entry", "for ( Xray Charges ) by the Billing Officer. ",
         QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further "
                        "instructions.")},
        {"US", "Patient is already cleared by (Ultrasound Department). ", &Karbeno::clsAdmission::OkeyUltra,
         "Ultrasound Request Entry", "for ( Ultrasound Charges ) by the Billing Officer. ", BillingStaff},
    };
    return s[which];
}

void notify(const QString& text, int icon) {
    ui::MsgBox(text, icon, QStringLiteral("Notification"));
}

// Joins the parts without adding spaces, so the charge words must end with one for the advice to
// follow properly.
QString cashBasis(const QString& chargeWords, const QString& advice) {
    return QStringLiteral("The patient's account has been placed under cash basis ") + chargeWords + advice;
}

QString clearedAdvice() {
    return QStringLiteral("If you have requests to make, notify the Billing staff") +
           QStringLiteral(" immediately for further instructions.");
}

} // namespace

// The caption, the department box and the static Department are set before the window is shown,
// because a modal Show returns only after the user has closed it. Callers may therefore treat the
// next statement as the end of the entry.
void frmFinal::openRequestDialog(const QString& caption, const QString& code) {
    frmRequest& r = frmRequest::get();
    r.setCaption(caption);
    r.txtDept->setText(code);
    frmRequest::Department = code;
    r.Show(ui::vbModal, this);
}

void frmFinal::UncheckOtherDepartment() {
    const int index = lstListOthers->ListIndex();
    if (index < 0)
        return;
    const QString line = lstListOthers->List(index);
    // Naming the department's box loads its picker, which then unticks the same line on Close.
    if (QLineEdit* box = request_dialogs::pickerDeptBox(line.right(2)))
        box->setText(line);
    // The tick is tested again here because closing the picker may already have taken it away.
    if (lstListOthers->Selected(index))
        request_orders::untickLine(*lstListOthers, index, line);
}

void frmFinal::lstListOthers_Click() {
    const int index = lstListOthers->ListIndex();
    if (index < 0)
        return;
    // The items work as buttons: a refused click leaves the item without its tick.
    if (!patientLoaded_ || IsAccountClosed()) {
        UncheckOtherDepartment();
        return;
    }
    const QString line = lstListOthers->List(index);
    // The last two characters of the line are its department code, so the list's text must keep to
    // that form. A line ending in "NU" finds Nuclear Medicine, for example.
    const QString code = line.right(2);
    const OtherDept* dept = departmentOf(code);
    // Set only for a department in the table; a click on another line leaves the former code in
    // place.
    if (dept)
        Module1.CurrentDeptCode = code;
    // For a department outside the table the name is what stands before the code: a line "Dental
    // DN" gives the code "DN" and "Dental" with its space as the name. The same name later serves
    // as the caption of the request grid.
    const QString name = dept ? QString::fromLatin1(dept->name) : line.trimmed().chopped(2);
    db::Connection& conn = Module1.connection();
    const QString id = txtId->text();

    // Asked before the tick is looked at, so a cleared department gives its message on an untick
    // as well.
    if (PatientAccount::IsClearedByDepartment(conn, id, code)) {
        notify(QStringLiteral("Patient is already cleared by (") + name + QStringLiteral(" Department). ") +
                   clearedAdvice(),
               ui::vbInformation);
        UncheckOtherDepartment();
        return;
    }
    if (requests::HasDischargeNotice(conn, id)) {
        // The message is given only for a tick; taking a tick off a discharged patient's line is
        // ended without a word.
        if (lstListOthers->Selected(index))
            notify(QStringLiteral("Final discharge order was already sent for ") + txtLastName->text() +
                       QLatin1Char(' ') + txtFirstName->text() + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("You have to revoke the discharge order to send additional requests."),
                   ui::vbCritical);
        UncheckOtherDepartment();
        return;
    }
    // A plain untick ends here, since only a ticked line opens a window.
    if (!lstListOthers->Selected(index))
        return;

    const bool outPatient = request_orders::PatientTypeOf(id) == QLatin1String("O");
    if (dept && !dept->caption) {
        // The box is used without a null test, so a department listed without a caption must have
        // a picker that pickerDeptBox knows.
        QLineEdit* box = request_dialogs::pickerDeptBox(code);
        // Filled first because naming the department is what loads the picker that showPicker then
        // brings up.
        box->setText(line);
        // An out-patient has no admission whose cash basis could refuse the department.
        if (!dept->flag || outPatient || Module1.PatientSearch->Admission.*(dept->flag)) {
            // Returns with the line still ticked: the picker takes the tick off itself when it is
            // closed.
            request_dialogs::showPicker(code, this);
            return;
        }
        // Reached only by an in-patient whose flag is off. Audiometry sends the patient to another
        // office than the rest, hence its own advice.
        notify(cashBasis(QString::fromLatin1(dept->chargeWords),
                         code == QLatin1String("AU")
                             ? QStringLiteral("Please refer to Credit & Collection Department for further instructions.")
                             : BillingStaff),
               ui::vbExclamation);
        UncheckOtherDepartment();
        return;
    }

    // The request grid: the patient's own account, by the form's patient-type rule.
    if (PatientAccount::IsClosed(*Module1.PatientSearch, id, txtPno->text(),
                                 request_orders::PatientTypeOf(id))) {
        notify(QStringLiteral("The patient's account has already been closed . ") +
                   QStringLiteral("If you have charges to make, notify the Billing staff") +
                   QStringLiteral(" immediately for further instructions."),
               ui::vbExclamation);
        UncheckOtherDepartment();
        return;
    }
    // The grid does not clear the tick as a picker does, so it is taken off below, once the modal
    // window has closed.
    openRequestDialog(dept ? QString::fromLatin1(dept->caption) : name, code);
    UncheckOtherDepartment();
}

void frmFinal::cmdLabMore_Click() {
    searchButton(0);
}
void frmFinal::cmdXrayMore_Click() {
    searchButton(1);
}
void frmFinal::cmdUltraMore_Click() {
    searchButton(2);
}

// Makes the same refusals as the Other Departments list, in the same order, but there is no list
// line behind a button, so a refusal only has to return.
void frmFinal::searchButton(int which) {
    const SearchButton& b = searchButtonSpec(which);
    // With no patient loaded the button does nothing and says nothing; a closed account has its
    // message shown by IsAccountClosed itself. That call also uses PatientSearch for this patient,
    // and the cash-basis test below reads the Admission of the same object.
    if (!patientLoaded_ || IsAccountClosed())
        return;
    db::Connection& conn = Module1.connection();
    const QString id = txtId->text();
    const QString code = QString::fromLatin1(b.code);
    if (PatientAccount::IsClearedByDepartment(conn, id, code)) {
        notify(QString::fromLatin1(b.cleared) + clearedAdvice(), ui::vbInformation);
        return;
    }
    if (requests::HasDischargeNotice(conn, id)) {
        notify(QStringLiteral("Final discharge order was already sent for ") + txtLastName->text() + QLatin1Char(' ') +
                   txtFirstName->text() + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("You have to revoke the discharge order to send additional requests."),
               ui::vbCritical);
        return;
    }
    // An out-patient passes without a look at the flag; an in-patient passes only if the
    // department's flag is set.
    if (request_orders::PatientTypeOf(id) == QLatin1String("O") ||
        Module1.PatientSearch->Admission.*(b.flag)) {
        // Only the x-ray button changes the current department; after the laboratory and
        // ultrasound buttons the former value stands.
        if (code == QLatin1String("XR"))
            Module1.CurrentDeptCode = code;
        openRequestDialog(QString::fromLatin1(b.caption), code);
        return;
    }
    // What is left is an in-patient whose flag is off, that is, one on cash basis for this
    // department.
    notify(cashBasis(QString::fromLatin1(b.chargeWords), b.advice), ui::vbExclamation);
}
