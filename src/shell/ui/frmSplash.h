#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;

// The window shown while the program starts, with a log of the steps done, newest first.
class frmSplash : public ui::Form<frmSplash> {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* imgLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblLoading = nullptr;
    QPlainTextEdit* txtLog = nullptr;
};
