#pragma once

#include "ecg/Ledger.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// "Patient's Ledger": prints the ECG ledger of one admission or out-patient visit. The user chooses
// the patient type, types the number and presses Enter; View then prints the ledger of the one found
// last, as often as asked, each time in a viewer of its own. A child of the main window; nothing in the
// program opens it but an opener (OpenLedger).
class frmLedger : public ui::Form<frmLedger> {
    Q_OBJECT
  public:
    frmLedger();

    // Runs the ledger's procedure for the patient found last and shows its report without waiting.
    void PrintLedger();

    // --- Events --------------------------------------------------------------------------------------
    void cmbPatientCode_KeyPress(int& KeyAscii);
    void txtIDNum_KeyPress(int& KeyAscii);
    void cmdView_Click();
    void cmdClose_Click();

    // --- Controls ------------------------------------------------------------------------------------
    QGroupBox* fraSearch;
    QComboBox* cmbPatientCode;
    QLineEdit* txtIDNum;
    QLineEdit* txtHospNum;
    QLineEdit* txtLastName;
    QLineEdit* txtFirstName;
    QLineEdit* txtMiddleName;
    QPushButton* cmdView;
    QPushButton* cmdClose;

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    // Looks the typed number up by the type selected; a miss disables View and leaves the boxes.
    void lookUp();
    void found(const ecg::LedgerPatient& p, const QString& lastName, const QString& firstName,
               const QString& middleName);

    ecg::LedgerPatient kept_;
};

// Opens the ledger window as an opener does, shown as a child of the main window with the focus on the
// patient type; a window already open is brought to the front as it is. Nothing when the load failed
// (the error is shown).
frmLedger* OpenLedger();
