#pragma once

#include <QColor>

namespace ui {

// Colours are the original's numbers: blue * 65536 + green * 256 + red (12632256 is light grey), or
// one of the system colours below, which follow the desktop's palette.
QColor bgr(int color);
int toBgr(const QColor& color);

enum : int {
    vbBlack = 0x000000,
    vbRed = 0x0000FF,
    vbGreen = 0x00FF00,
    vbYellow = 0x00FFFF,
    vbBlue = 0xFF0000,
    vbMagenta = 0xFF00FF,
    vbCyan = 0xFFFF00,
    vbWhite = 0xFFFFFF,
};

// System colours (the original's values with the high bit set).
inline constexpr int vbScrollBars = static_cast<int>(0x80000000u);
inline constexpr int vbDesktop = static_cast<int>(0x80000001u);
inline constexpr int vbMenuBar = static_cast<int>(0x80000004u);
inline constexpr int vbWindowBackground = static_cast<int>(0x80000005u);
inline constexpr int vbWindowFrame = static_cast<int>(0x80000006u);
inline constexpr int vbMenuText = static_cast<int>(0x80000007u);
inline constexpr int vbWindowText = static_cast<int>(0x80000008u);
inline constexpr int vbHighlight = static_cast<int>(0x8000000Du);
inline constexpr int vbHighlightText = static_cast<int>(0x8000000Eu);
inline constexpr int vbButtonFace = static_cast<int>(0x8000000Fu);
inline constexpr int vbButtonShadow = static_cast<int>(0x80000010u);
inline constexpr int vbGrayText = static_cast<int>(0x80000011u);
inline constexpr int vbButtonText = static_cast<int>(0x80000012u);
inline constexpr int vbInfoText = static_cast<int>(0x80000017u);
inline constexpr int vbInfoBackground = static_cast<int>(0x80000018u);

} // namespace ui
