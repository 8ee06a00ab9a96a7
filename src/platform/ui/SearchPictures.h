#pragma once

#include <QPixmap>

// The pictures of the search windows (the department and revenue searches): the title band and the help
// tip's lamp that their timers light and dim in turn.
namespace ui {

QPixmap titleBandPicture(int width, int height);
QPixmap helpTipLamp(bool lit);

} // namespace ui
