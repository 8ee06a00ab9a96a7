#pragma once

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>

// The access-code box ("Access Code Entry"): a user proves, for one transaction, that he may work for
// this department. The accepted user is left in Module1.ValidatedUserID and Module1.ValidatedUserName;
// an empty ID after the box closes means refused or cancelled.
class frmTransaction_UserValidation : public ui::Form<frmTransaction_UserValidation> {
    Q_OBJECT
  public:
    frmTransaction_UserValidation();

    QLabel* lblTitle;
    QLabel* lblPrompt;
    QLabel* lblUserID;
    QLabel* lblAccessCode;
    QLineEdit* txtUserID;
    QLineEdit* txtAccessCode;

    void txtUserID_KeyPress(int& KeyAscii);
    void txtAccessCode_KeyPress(int& KeyAscii);

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool ValidateUser();
};
