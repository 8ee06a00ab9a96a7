#pragma once

#include "platform/ui/Form.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

// "Enter Requesting Doctor": the doctor who requests the examinations of a save, by the code of a listed
// doctor, or by code "0" and a typed name. OK leaves the code and name in Module1.RequestingDoctorCode
// and Module1.RequestingDoctorName; Esc closes it with both empty, which ends the save.
class frmRequestingDoctor : public ui::Form<frmRequestingDoctor> {
    Q_OBJECT
  public:
    frmRequestingDoctor();
    ~frmRequestingDoctor() override;

    // (1) the code, (0) the name.
    std::array<QLineEdit*, 2> txtRequestingDoctor{};
    QFrame* Frame1;
    QLabel* Label2;
    QPushButton* cmdReqDoc;
    QPushButton* cmdOption;

    void cmdOption_Click();
    void cmdReqDoc_Click();
    // The code check run when the focus leaves either box; false keeps the focus in the box.
    bool CheckCode();

  protected:
    void Form_Load() override;

  private:
    void focusMoved(QWidget* from, QWidget* to);
    void showDoctor();
    bool checking_ = false;
};
