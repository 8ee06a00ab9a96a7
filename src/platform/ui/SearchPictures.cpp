/*
 * Paints two pictures at run time and takes the third from the desktop's icon theme.
 */
#include "platform/ui/SearchPictures.h"

#include "platform/ui/Twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace ui {

QPixmap titleBandPicture(int width, int height) {
    QPixmap p(width, height);
    QPainter g(&p);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, QColor(70, 110, 200));
    g.fillRect(p.rect(), gradient);
    return p;
}

QPixmap helpTipLamp(bool lit) {
    QPixmap p(twipsToPx(300), twipsToPxY(300));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 96), 1));
    g.setBrush(lit ? QColor(255, 200, 0) : QColor(90, 90, 120));
    // Drawn two pixels inside the edge so that the smoothed outline is not cut off; at 96 dpi the
    // picture is 20 pixels square.
    g.drawEllipse(p.rect().adjusted(2, 2, -2, -2));
    return p;
}

QIcon patientPicture(const QWidget* window) {
    // The style's file icon is looked up even when the theme has the named one, so `window` must
    // not be null.
    return QIcon::fromTheme(QStringLiteral("avatar-default"),
                            window->style()->standardIcon(QStyle::SP_FileIcon));
}

} // namespace ui
