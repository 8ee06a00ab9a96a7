#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

// Twips: 1440 to the inch at the screen's logical dpi (15 to a pixel at 96 dpi).
int twipsToPx(int twips);  // horizontal
int twipsToPxY(int twips); // vertical
int pxToTwips(int px);
int pxToTwipsY(int px);

// Places a control in its parent (left, top, width, height in twips). A window gets that position
// on the screen and that size for its inside.
void place(QWidget* w, int left, int top, int width, int height);
// Sizes a control, or the inside of a window, in twips without moving it.
void setSize(QWidget* w, int width, int height);

// Maximises a window; where no window manager maximises it, it still takes the screen's free area.
void maximize(QWidget* w);
// Puts a window in the middle of its screen's free area (StartUpPosition "centre screen").
void centreOnScreen(QWidget* w);

// The installed family that stands in for a font: the font itself when installed, otherwise a
// metric-compatible one (MS Sans Serif, Tahoma, Arial -> Liberation Sans or DejaVu Sans; Courier New ->
// Liberation Mono; Times New Roman -> Liberation Serif).
QString fontFamilyFor(const QString& name);
QFont makeFont(const QString& name, double points, bool bold = false);
void setFont(QWidget* w, const QString& name, double points, bool bold = false);

} // namespace ui
