/*
 * Converts between the program's integer colours and QColor: a number with the high bit set is
 * looked up in the application's palette at the time of the call, and other numbers are split into
 * their three bytes.
 */
#include "platform/ui/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

QColor bgr(int color) {
    // Unsigned, so that the high bit can be tested and the shifts below bring in no sign bits.
    const auto v = static_cast<unsigned>(color);
    if (v & 0x80000000u) {
        const QPalette p = QGuiApplication::palette();
        switch (v & 0xFFu) {
        case 0x00:
            return p.color(QPalette::Button);
        case 0x01:
            return p.color(QPalette::Dark);
        case 0x04:
            return p.color(QPalette::Window);
        case 0x05:
            return p.color(QPalette::Base);
        case 0x06:
            return p.color(QPalette::Shadow);
        case 0x07:
            return p.color(QPalette::WindowText);
        case 0x08:
            return p.color(QPalette::Text);
        case 0x0D:
            return p.color(QPalette::Highlight);
        case 0x0E:
            return p.color(QPalette::HighlightedText);
        case 0x0F:
            return p.color(QPalette::Button);
        case 0x10:
            return p.color(QPalette::Dark);
        case 0x11:
            return p.color(QPalette::Disabled, QPalette::Text);
        case 0x12:
            return p.color(QPalette::ButtonText);
        case 0x17:
            return p.color(QPalette::ToolTipText);
        case 0x18:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Window);
        }
    }
    // Red is the low byte: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int toBgr(const QColor& c) {
    // Alpha is dropped and the high bit is never set, so a system colour passed through bgr comes
    // back as a fixed number.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace ui
