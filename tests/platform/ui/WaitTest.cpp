/*
 * Checks that the busy cursor shows and goes away again, whether set by scope or by call, and that
 * waiting events can be run on request.
 */
#include "platform/ui/Wait.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Wait, HourglassWhileBusyAndPendingEventsRun) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::WaitCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui::setMousePointer(ui::vbHourglass);
    // Qt stacks override cursors, so a second one pushed here would outlast the single reset
    // below.
    ui::setMousePointer(ui::vbHourglass); // twice is still one hourglass
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::setMousePointer(ui::vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    bool ran = false;
    // A zero timer fires only once events are processed.
    QTimer::singleShot(0, [&] { ran = true; });
    ui::DoEvents();
    EXPECT_TRUE(ran);
}
