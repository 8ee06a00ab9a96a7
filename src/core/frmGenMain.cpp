/*
 * Builds the main window's patient panel and fills it on request. The panel stays hidden until the
 * first SetPatient call, which replaces all four texts together, so they describe the same
 * patient.
 */
#include "core/frmGenMain.h"

frmGenMain::frmGenMain() {
    picToolBar = new QWidget(this);
    fraPat = new QGroupBox(QStringLiteral("Selected Patient"), this);
    txtPatName = new QLineEdit(fraPat);
    txtHospNum = new QLineEdit(fraPat);
    txtIDNum = new QLineEdit(fraPat);
    txtPatInOut = new QLineEdit(fraPat);
    fraPat->setVisible(false);
}

void frmGenMain::SetPatient(const QString& hospNum, const QString& idNum, const QString& name, const QString& type) {
    txtHospNum->setText(hospNum);
    txtIDNum->setText(idNum);
    txtPatName->setText(name);
    txtPatName->setToolTip(name);
    txtPatInOut->setText(type);
    fraPat->setVisible(true);
}
