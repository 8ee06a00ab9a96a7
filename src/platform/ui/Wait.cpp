/*
 * Drives the application's override cursor in two separate ways, a scoped guard and a remembered
 * on/off state, and runs pending events on request.
 */
#include "platform/ui/Wait.h"

#include "platform/ui/Running.h"

#include <QApplication>
#include <QCursor>

namespace ui {

namespace {
bool hourglass = false; // set by setMousePointer, apart from the WaitCursor guards
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

void setMousePointer(int pointer) {
    const bool on = pointer == vbHourglass || pointer == vbArrowHourglass;
    if (on == hourglass) {
        // Already on: the top cursor is replaced rather than pushed, so one later restore still
        // takes it away.
        if (on)
            QApplication::changeOverrideCursor(pointer == vbHourglass ? Qt::WaitCursor : Qt::BusyCursor);
        return;
    }
    hourglass = on;
    if (on)
        QApplication::setOverrideCursor(pointer == vbHourglass ? Qt::WaitCursor : Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void DoEvents() {
    EventsRun events;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace ui
