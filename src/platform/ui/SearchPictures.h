#pragma once

#include <QIcon>
#include <QPixmap>

class QWidget;

// The pictures of the search windows (the department and revenue searches): the title band and the help
// tip's lamp that their timers light and dim in turn; the patient list's "Patient" picture, which the
// user audit trails show beside their lines as well.
namespace ui {

QPixmap titleBandPicture(int width, int height);
QPixmap helpTipLamp(bool lit);
QIcon patientPicture(const QWidget* window);

} // namespace ui
