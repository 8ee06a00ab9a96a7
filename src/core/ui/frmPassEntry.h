#pragma once

#include "platform/ui/Form.h"

class QFrame;
class QLineEdit;
class QPushButton;

// "Password Entry": the supervisor password asked before the administration windows.
class frmPassEntry : public ui::Form<frmPassEntry> {
    Q_OBJECT
public:
    explicit frmPassEntry(QWidget* parent = nullptr);

    // True only when the password was accepted during the last showing.
    bool CanAccess() const { return canAccess_; }

    void cmdOk_Click();
    void cmdCancel_Click();

    QFrame* Frame1 = nullptr;
    QLineEdit* txtBack = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool canAccess_ = false;
};
