#pragma once

// Temporary until the main window lands: the part of it that the patient list uses.

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>

class frmGenMain : public ui::Form<frmGenMain> {
    Q_OBJECT
public:
    frmGenMain();

    void SetPatient(const QString& hospNum, const QString& idNum, const QString& name, const QString& type);

    QWidget* picToolBar;
    QGroupBox* fraPat;
    QLineEdit* txtPatName;
    QLineEdit* txtHospNum;
    QLineEdit* txtIDNum;
    QLineEdit* txtPatInOut;
};
