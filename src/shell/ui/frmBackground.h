#pragma once

#include "platform/ui/Form.h"

class QLabel;

// The picture in the middle of the main window's workspace.
class frmBackground : public ui::Form<frmBackground> {
    Q_OBJECT
public:
    explicit frmBackground(QWidget* parent = nullptr);

    // Centres the window in the main window's workspace.
    void CenterForm(QWidget* form);

    QLabel* Picture = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};
