#pragma once

namespace ui {

// The hourglass pointer for the program while it lives.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Screen.MousePointer: vbHourglass shows the hourglass, vbDefault takes it away.
enum : int { vbDefault = 0, vbArrowHourglass = 13, vbHourglass = 11 };
void setMousePointer(int pointer);

// Lets pending window events run (drawing, timers, input), then returns. The window whose handler lets
// them run takes no click or key meanwhile (HandlerRun).
void DoEvents();

} // namespace ui
