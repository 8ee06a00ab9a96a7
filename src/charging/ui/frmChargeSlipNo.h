#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

// "Charge Slip": shows a newly drawn number in large type until the user confirms it.
class frmChargeSlipNo : public ui::Form<frmChargeSlipNo> {
    Q_OBJECT
public:
    frmChargeSlipNo();

    // The number to show.
    void setChargeSlip(const QString& number);

    void cmdOK_Click();

    QLabel* lblChargeSlip = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void Form_Load() override;

private:
    void showNumber();

    QString chargeSlip_;
};
