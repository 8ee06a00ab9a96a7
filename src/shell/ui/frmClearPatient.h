#pragma once

#include "shell/DischargeClearing.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// "Clear Patient": the patient of one discharge notice; clears him for discharge with the user's remarks.
class frmClearPatient : public ui::Form<frmClearPatient> {
    Q_OBJECT
  public:
    frmClearPatient();

    // The admission to show; setting it loads the notice. Reading it gives an empty text.
    QString IdNum() const { return {}; }
    void setIdNum(const QString& idNum);

    QLineEdit* txtSname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtHospNo = nullptr;
    QLineEdit* txtAdmNo = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLineEdit* txtRoomNo = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtNoticeDate = nullptr;
    QLineEdit* txtOrderDate = nullptr;
    QLineEdit* txtDischargeNurse = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLineEdit* txtClearedBy = nullptr;
    QLineEdit* txtClearDate = nullptr;
    QPlainTextEdit* txtClearRemarks = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;

    void cmdSave_Click();
    void cmdIgnore_Click() { Unload(); }

  private:
    void fill();
    DischargeClearing::ClearingView patient_; // the notice as loaded
};
