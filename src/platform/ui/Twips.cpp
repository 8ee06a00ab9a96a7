/*
 * Turns twips into pixels and back, and builds on that to place and size widgets; it also picks
 * installed fonts and maximises or centres windows. Both directions read the primary screen's dpi
 * at each call, whichever screen the widget is on. Maximising leaves a helper object on the
 * window, which later brings back the size noted beforehand and centres it.
 */
#include "platform/ui/Twips.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

double dpiX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

int twipsToPx(int twips) {
    // Rounds to the nearest pixel, so a trip there and back can drift: at 96 dpi 100 twips give 7
    // pixels, which give 105 twips.
    return round(twips * dpiX() / 1440.0);
}
int twipsToPxY(int twips) {
    return round(twips * dpiY() / 1440.0);
}
int pxToTwips(int px) {
    return round(px * 1440.0 / dpiX());
}
int pxToTwipsY(int px) {
    return round(px * 1440.0 / dpiY());
}

void place(QWidget* w, int left, int top, int width, int height) {
    if (!w)
        return;
    const QRect r(twipsToPx(left), twipsToPxY(top), twipsToPx(width), twipsToPxY(height));
    // For a window, move() places the outer frame, while setGeometry() would place the inside and
    // leave the title bar above the given position.
    if (w->isWindow()) {
        w->move(r.topLeft());
        w->resize(r.size());
    } else {
        w->setGeometry(r);
    }
}

void setSize(QWidget* w, int width, int height) {
    if (w)
        w->resize(twipsToPx(width), twipsToPxY(height));
}

QString fontFamilyFor(const QString& name) {
    if (QFontDatabase::hasFamily(name))
        return name;
    const QString n = name.trimmed().toLower();
    auto first = [](std::initializer_list<const char*> families, const QString& fallback) {
        for (const char* f : families)
            if (QFontDatabase::hasFamily(QString::fromLatin1(f)))
                return QString::fromLatin1(f);
        return fallback;
    };
    if (n == "courier new" || n == "courier" || n == "lucida console" || n == "fixedsys" || n == "terminal")
        return first({"Liberation Mono", "DejaVu Sans Mono"}, name);
    if (n == "times new roman" || n == "times" || n == "ms serif" || n == "georgia")
        return first({"Liberation Serif", "DejaVu Serif"}, name);
    if (n == "ms sans serif" || n == "microsoft sans serif" || n == "tahoma" || n == "arial" ||
        n == "verdana" || n == "segoe ui" || n == "system" || n == "small fonts")
        return first({"Liberation Sans", "DejaVu Sans"}, name);
    return name;
}

QFont makeFont(const QString& name, double points, bool bold) {
    QFont f(fontFamilyFor(name));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setFont(QWidget* w, const QString& name, double points, bool bold) {
    if (w)
        w->setFont(makeFont(name, points, bold));
}

namespace {

// Gives a maximised window back its own size, centred, when it is restored: the window manager would
// restore it to the screen's free area that maximize() gave it, with its title bar above the screen.
class RestoreSize : public QObject {
public:
    // Being a child of the window, it is deleted with it, and maximize() can find it again among
    // the children.
    RestoreSize(QWidget* w, QSize size) : QObject(w), size_(size) { w->installEventFilter(this); }
    void setSize(QSize size) { size_ = size; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange)
            return false;
        auto* w = static_cast<QWidget*>(o);
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        // Going from maximised to minimised or full screen does not count as a restore.
        const bool restored = (change->oldState() & Qt::WindowMaximized) &&
                              !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        if (restored) {
            // After the window manager's own restore, which comes with the state change.
            QTimer::singleShot(0, w, [w, size = size_] {
                // The state may have changed again before the timer fires; then the size is left
                // alone.
                if (w->windowState() != Qt::WindowNoState)
                    return;
                w->resize(size);
                centreOnScreen(w);
            });
        }
        return false;
    }

private:
    QSize size_;
};

} // namespace

void maximize(QWidget* w) {
    if (w->windowState() & Qt::WindowMaximized)
        return;
    // Must be read before setGeometry() below overwrites it.
    const QSize own = w->size();
    RestoreSize* restore = nullptr;
    // One helper per window is reused, since a second would resize it again with an older size.
    // The class has no Q_OBJECT, hence dynamic_cast.
    for (QObject* child : w->children())
        if ((restore = dynamic_cast<RestoreSize*>(child)))
            break;
    if (restore)
        restore->setSize(own);
    else
        new RestoreSize(w, own);
    if (QScreen* s = w->screen()) w->setGeometry(s->availableGeometry());
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void centreOnScreen(QWidget* w) {
    if (QScreen* s = w->screen()) {
        // The frame counts the title bar and borders, so the whole window is centred, not just its
        // inside.
        QRect frame = w->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        w->move(frame.topLeft());
    }
}

} // namespace ui
