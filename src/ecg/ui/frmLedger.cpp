/*
 * Finds one patient by admission or visit number and prints that patient's ledger. Enter in the
 * number box runs lookUp; a hit goes through found, which stores the patient in kept_, fills the
 * boxes and enables View, while a miss disables View. View then runs PrintLedger, which works from
 * kept_ and not from the boxes. A look-up must therefore succeed before the button can print, and
 * editing the number afterwards changes nothing until the next Enter.
 */
#include "ecg/ui/frmLedger.h"

#include "core/Module1.h"
#include "ecg/EcgReport.h"
#include "ecg/clsOutpatientSearch.h"
#include "ecg/ui/EcgControls.h"
#include "ecg/ui/EcgReportViewer.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/report/Report.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"

#include <QLabel>

using namespace ecg::controls;

namespace {

const QString ReportFile = QStringLiteral("\\Reports\\ECGLedger.rpt");
const QString ReportCaption = QStringLiteral("PATIENT'S LEDGER");
// These two texts are both the entries of the type box and the values the key handler and lookUp
// work with, so they must stay the same in all three places.
const QString Inpatient = QStringLiteral("Inpatient");
const QString Outpatient = QStringLiteral("Outpatient");

} // namespace

frmLedger::frmLedger() {
    setCaption(QStringLiteral("Patient's Ledger"));
    setMdiChild(true);
    // Measures are in twips, 15 to a pixel at 96 dpi: 7650 by 1890 comes to 510 by 126 pixels.
    // setFixedSize then pins whatever size resulted.
    ui::setSize(this, 7650, 1890);
    setFixedSize(size());

    fraSearch = new QGroupBox(QStringLiteral("Search Patient"), this);
    ui::place(fraSearch, 120, 60, 7410, 1200);
    // Columns are 120 apart: the first box runs from 1200 to 2400 and the next label starts at
    // 2520. The last box ends at 7290, leaving the same 120 to the frame's width of 7410.
    label(fraSearch, QStringLiteral("Patient Code:"), 120, 300, 1080);
    cmbPatientCode = new QComboBox(fraSearch);
    cmbPatientCode->addItems({Inpatient, Outpatient});
    ui::place(cmbPatientCode, 1200, 300, 1200, BoxHeight);
    label(fraSearch, QStringLiteral("Admission No.:"), 2520, 300, 1200);
    txtIDNum = box(fraSearch, 3720, 300, 1140);
    label(fraSearch, QStringLiteral("Hospital No.:"), 4980, 300, 1080);
    txtHospNum = locked(fraSearch, 6060, 300, 1230);
    label(fraSearch, QStringLiteral("Last Name:"), 120, 720, 1080);
    txtLastName = locked(fraSearch, 1200, 720, 1200);
    label(fraSearch, QStringLiteral("First Name:"), 2520, 720, 1200);
    txtFirstName = locked(fraSearch, 3720, 720, 1140);
    label(fraSearch, QStringLiteral("Middle Name:"), 4980, 720, 1080);
    txtMiddleName = locked(fraSearch, 6060, 720, 1230);
    captionStyle(fraSearch, Qt::blue, ui::makeFont(QStringLiteral("Arial"), 9, true));

    cmdView = new QPushButton(QStringLiteral("&View"), this);
    ui::place(cmdView, 4980, 1380, 1215, 375);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    ui::place(cmdClose, 6315, 1380, 1215, 375);
    ui::setCancel(cmdClose);

    setTabOrder(cmbPatientCode, txtIDNum);
    setTabOrder(txtIDNum, cmdView);
    setTabOrder(cmdView, cmdClose);

    ui::on(cmdView, &QPushButton::clicked, this, &frmLedger::cmdView_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmLedger::cmdClose_Click);
    ui::onKeyPress(cmbPatientCode, [this](int& k) { cmbPatientCode_KeyPress(k); });
    ui::onKeyPress(txtIDNum, [this](int& k) { txtIDNum_KeyPress(k); });
}

void frmLedger::Form_Load() {
    // Index 0 is Inpatient, the first entry the constructor adds. View starts disabled because
    // kept_ is still empty.
    cmbPatientCode->setCurrentIndex(0);
    cmdView->setEnabled(false);
}

void frmLedger::Form_Activate() {
    moveTopLeft(this);
}

void frmLedger::cmbPatientCode_KeyPress(int& KeyAscii) {
    switch (KeyAscii) {
    case 'I':
    case 'i':
        cmbPatientCode->setCurrentText(Inpatient);
        break;
    case 'O':
    case 'o':
        cmbPatientCode->setCurrentText(Outpatient);
        break;
    case ui::vbKeyReturn:
        break;
    default:
        return;
    }
    // Reached for I, O and Enter: the key is used up and the focus moves on to the number. Other
    // keys have returned above, unchanged.
    KeyAscii = 0;
    txtIDNum->setFocus();
}

void frmLedger::txtIDNum_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn) {
        KeyAscii = ui::upperCaseKey(KeyAscii);
        return;
    }
    KeyAscii = 0;
    lookUp();
}

void frmLedger::lookUp() {
    const QString typed = txtIDNum->text();
    if (cmbPatientCode->currentText() == Outpatient) {
        clsOutpatientSearch& visit = Module1.OutpatientSearch.get();
        if (visit.ValidatePatient(typed)) {
            found(ecg::LedgerOfVisit(visit), visit.LastName(), visit.FirstName(), visit.MiddleName());
            return;
        }
    } else {
        // Any type but Outpatient is looked up as an admission. The search is held by a pointer
        // that may be unset, so it is tested before the dereference.
        if (!Module1.PatientSearch)
            throw db::Error(91, QStringLiteral("frmLedger"), QStringLiteral("Object variable or With block variable not set"));
        Karbeno::clsPatientSearch& search = *Module1.PatientSearch;
        if (search.ValidateAdmission(typed)) {
            const Karbeno::clsPatient& p = search.Admission.Patient;
            found(ecg::LedgerOfAdmission(search.Admission), p.LastName, p.FirstName, p.MiddleName);
            return;
        }
    }
    // kept_ still holds the patient found earlier; the disabled button is what keeps that one from
    // being printed after a miss.
    cmdView->setEnabled(false);
}

void frmLedger::found(const ecg::LedgerPatient& p, const QString& lastName, const QString& firstName,
                      const QString& middleName) {
    kept_ = p;
    txtIDNum->setText(p.Admission);
    txtHospNum->setText(p.HospitalNo);
    txtLastName->setText(lastName);
    txtFirstName->setText(firstName);
    txtMiddleName->setText(middleName);
    // Enabled before it takes the focus, because Qt ignores setFocus on a disabled widget.
    cmdView->setEnabled(true);
    cmdView->setFocus();
}

void frmLedger::cmdView_Click() {
    ui::WaitCursor wait;
    PrintLedger();
}

void frmLedger::PrintLedger() {
    // The one found last, under the type it was found by: a type chosen since without a look-up would
    // name the admission as what it is not.
    const QString user = Module1.CurrentUser->employeecode();
    ecg::PrepareLedger(Module1.connection(), kept_.PatientType, kept_.Admission, user);
    report::Report& r = ecg::OpenEcgReport(ReportFile);
    const auto values = ecg::LedgerParameters(
        kept_, {Module1.HospitalCompany, Module1.HospitalAddress, Module1.HospitalTIN}, user);
    // Names are matched in upper case on the report's side only, so LedgerParameters has to supply
    // upper-case names. A report parameter without a match is left untouched.
    for (report::ParameterField& field : r.ParameterFields()) {
        const QString name = field.Name.toUpper();
        for (const auto& [parameter, value] : values) {
            if (parameter == name) {
                field.ClearCurrentValueAndRange();
                field.AddCurrentValue(value);
            }
        }
    }
    ecg::ShowEcgReport(ReportCaption);
}

void frmLedger::cmdClose_Click() {
    Unload();
}

frmLedger* OpenLedger() {
    // Asked before get(), which in the branch below loads the window and may throw.
    if (frmLedger::loaded()) {
        frmLedger& open = frmLedger::get();
        open.ShowAsMdiChild();
        return &open;
    }
    frmLedger* w = nullptr;
    try {
        w = &frmLedger::get();
    } catch (...) {
        ui::showCurrentError();
        return nullptr;
    }
    showFixedChild(w);
    w->cmbPatientCode->setFocus();
    return w;
}
