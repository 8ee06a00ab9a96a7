#pragma once

#include <QPointer>

class QObject;
class QWidget;

namespace ui {

// One click, one action. Every event handler of a window runs as a HandlerRun. While one runs and lets
// events run (DoEvents, a message box, an input box, a modal window), its window takes no click, no key
// and no close from the window manager: the second click of a double click, a bounce or a click queued
// on a busy workstation does not start the action again inside the first, and the window is not closed
// under the handler that still uses it. What was queued for the window by the time such a handler ends
// is let go with it, so that it does not start the action again on what the first one left; so are the
// clicks queued while a command's handler (a button's click, a menu item) ran, though it let nothing run
// (keys typed ahead meanwhile still arrive). Other windows go on as the events let them: they are drawn,
// their timers and their clicks run.
class HandlerRun {
  public:
    // `context`: the window the handler belongs to, or anything inside it; nullptr watches nothing.
    // `command`: the handler is a command button's click or a menu item's.
    explicit HandlerRun(const QObject* context, bool command = false);
    ~HandlerRun();
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;

    struct State {
        QPointer<QWidget> window;
        bool eventsRan = false;  // events ran inside the handler (also inside one it called)
        int inEvents = 0;        // events are running now, inside this handler
        bool clicksOnly = false; // the window takes no clicks, but keys and closes
    };

  private:
    State state_;
    bool command_ = false;
    bool watched_ = false;
};

// While it lives, events run inside the handlers running now: ui::DoEvents and the dialogs service
// hold one.
class EventsRun {
  public:
    EventsRun();
    ~EventsRun();
    EventsRun(const EventsRun&) = delete;
    EventsRun& operator=(const EventsRun&) = delete;

  private:
    HandlerRun::State* top_ = nullptr;
};

// The window a control belongs to: its form, or the top-level window (a message box, a pop-up) it is in.
QWidget* windowOf(QWidget* control);

// Starts watching the clicks and keys the windows get (once, with the first window): the handlers that run
// later know from them when a click or key came.
void watchInput();

} // namespace ui
