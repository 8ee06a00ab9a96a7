#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Varnex_User { class clsCurrentUser; }

// The sign-in component's own window: user ID and password.
class frmSignIn : public ui::Form<frmSignIn> {
    Q_OBJECT
public:
    explicit frmSignIn(QWidget* parent = nullptr);

    // The component the window signs in; set before it is shown.
    Varnex_User::clsCurrentUser* User = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblTitle = nullptr;
    QLabel* lblUserID = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblDatabase = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void Form_Activate() override;

private:
    void waitBeforeNextAttempt(int seconds);
};
