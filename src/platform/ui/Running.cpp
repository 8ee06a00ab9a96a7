#include "platform/ui/Running.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace ui {

namespace {

// The handlers running now, the innermost last.
std::vector<HandlerRun::State*>& running() {
    static std::vector<HandlerRun::State*> runs;
    return runs;
}

enum class Takes { Everything, NoClicks, Nothing };

// What a window takes while handlers run: nothing while one of its handlers runs, only keys and closes
// while its command lets go of the clicks queued while it ran.
Takes takes(const QWidget* window) {
    Takes t = Takes::Everything;
    for (const HandlerRun::State* s : running())
        if (s->window == window) {
            if (!s->clicksOnly)
                return Takes::Nothing;
            t = Takes::NoClicks;
        }
    return t;
}

QWidget* widgetOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(const_cast<QObject*>(o));
    return nullptr;
}

bool isClick(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
}

// The window system stamps every click and key with its own clock, in milliseconds (a 32-bit count that
// wraps). The program's clock is set against it by the input it sees, so that the end of a handler is
// known in the window system's time: a click or key stamped before it came while the handler ran.
class WindowSystemClock {
  public:
    void saw(const QInputEvent* e) {
        const qint64 now = since_.elapsed();
        const quint32 offset = static_cast<quint32>(now) - static_cast<quint32>(e->timestamp());
        // The input that took least time to arrive sets the clock best; after a while a fresh setting
        // keeps the two clocks from drifting apart.
        if (!set_ || static_cast<qint32>(offset - offset_) < 0 || now - setAt_ > 10000) {
            offset_ = offset;
            setAt_ = now;
            set_ = true;
        }
    }
    std::optional<quint32> now() const {
        if (!set_)
            return std::nullopt;
        return static_cast<quint32>(since_.elapsed()) - offset_;
    }

  private:
    QElapsedTimer since_ = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    quint32 offset_ = 0;
    qint64 setAt_ = 0;
    bool set_ = false;
};

// When a window's last handler that let events run, or its last command, ended: the clicks (and keys)
// stamped before it were let go with it. Kept on the window, in the window system's time.
const char* const ClicksBefore = "ui_clicksBefore";
const char* const KeysBefore = "ui_keysBefore";

// Keeps clicks, keys and the window manager's close from a window whose handler runs, and the clicks and
// keys that came while it ran from the window once it has ended.
class Deafness : public QObject {
  public:
    using QObject::QObject;

    std::optional<quint32> now() const { return clock_.now(); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            if (e->spontaneous())
                clock_.saw(static_cast<const QInputEvent*>(e));
            return refused(receiver, e);
        case QEvent::Shortcut:
        case QEvent::Close:
            return refused(receiver, e);
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            if (e->spontaneous())
                clock_.saw(static_cast<const QInputEvent*>(e));
            return releaseOfRefused(receiver, e);
        case QEvent::MouseMove:
            if (e->spontaneous())
                clock_.saw(static_cast<const QInputEvent*>(e));
            return false;
        default:
            return false;
        }
    }

  private:
    // A press kept from a window keeps its release from it too, whenever that comes: the control never saw
    // the press, and the release alone would finish a click or a key that was never begun.
    struct Press {
        QPointer<QObject> receiver;
        bool mouse = false;
        int code = 0;
        bool operator==(const Press& o) const {
            return receiver == o.receiver && mouse == o.mouse && code == o.code;
        }
    };

    static Press pressOf(QObject* receiver, const QEvent* e) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return {receiver, false, static_cast<const QKeyEvent*>(e)->key()};
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return {receiver, true, static_cast<int>(static_cast<const QMouseEvent*>(e)->button())};
        default:
            return {receiver, false, -1};
        }
    }

    bool refused(QObject* receiver, QEvent* e) {
        if (!refuses(receiver, e)) {
            forget(pressOf(receiver, e)); // delivered: its release goes with it
            return false;
        }
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        if (e->type() != QEvent::Shortcut) {
            const Press p = pressOf(receiver, e);
            if (std::find(refused_.begin(), refused_.end(), p) == refused_.end())
                refused_.push_back(p);
        }
        return true;
    }

    static bool refuses(QObject* receiver, const QEvent* e) {
        QWidget* control = widgetOf(receiver);
        if (!control)
            return false;
        QWidget* window = windowOf(control);
        const auto& runs = running();
        if (runs.empty())
            return cameWhileRunning(window, e);
        // The program closes its own windows; the window manager's close comes from the window system.
        if (e->type() == QEvent::Close && !e->spontaneous())
            return false;
        // What the running code sends itself is part of its work; what the window system delivers, or what
        // was queued and is delivered while the handler lets events run, is the user's.
        if (!e->spontaneous() && runs.back()->inEvents == 0)
            return false;
        switch (takes(window)) {
        case Takes::Everything:
            return cameWhileRunning(window, e);
        case Takes::NoClicks:
            return isClick(e->type());
        case Takes::Nothing:
            return true;
        }
        return false;
    }

    // A click or key from the window system stamped before the window's last handler ended.
    static bool cameWhileRunning(const QWidget* window, const QEvent* e) {
        if (!window || !e->spontaneous() || !(isClick(e->type()) || e->type() == QEvent::KeyPress))
            return false;
        const QVariant end = window->property(isClick(e->type()) ? ClicksBefore : KeysBefore);
        if (!end.isValid())
            return false;
        const auto stamped = static_cast<quint32>(static_cast<const QInputEvent*>(e)->timestamp());
        return static_cast<qint32>(stamped - end.value<quint32>()) < 0;
    }

    bool releaseOfRefused(QObject* receiver, QEvent* e) {
        if (refused_.empty())
            return false;
        const Press p = pressOf(receiver, e);
        const auto at = std::find(refused_.begin(), refused_.end(), p);
        if (at == refused_.end())
            return false;
        refused_.erase(at);
        return true;
    }

    void forget(const Press& p) {
        if (refused_.empty())
            return;
        refused_.erase(std::remove_if(refused_.begin(), refused_.end(),
                                      [&p](const Press& r) { return r == p || !r.receiver; }),
                       refused_.end());
    }

    WindowSystemClock clock_;
    std::vector<Press> refused_;
};

Deafness* deafness() {
    static QPointer<Deafness> one;
    if (!one && qApp) {
        one = new Deafness(qApp); // goes with the application
        qApp->installEventFilter(one);
    }
    return one;
}

} // namespace

void watchInput() {
    deafness();
}

QWidget* windowOf(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
        if (qobject_cast<FormBase*>(w) || w->isWindow())
            return w;
    return nullptr;
}

HandlerRun::HandlerRun(const QObject* context, bool command) : command_(command) {
    QWidget* window = windowOf(widgetOf(context));
    if (!window || !deafness())
        return;
    state_.window = window;
    running().push_back(&state_);
    watched_ = true;
}

HandlerRun::~HandlerRun() {
    if (!watched_)
        return;
    auto& runs = running();
    const bool first = std::none_of(runs.begin(), runs.end(), [this](const State* s) {
        return s != &state_ && s->window == state_.window;
    });
    // What reached the window while the handler ran, and is not yet delivered, goes with it: the clicks
    // (and, when it let events run, the keys) stamped before now, and those queued in the program itself,
    // which are let go at once.
    if (first && (state_.eventsRan || command_) && state_.window) {
        if (const std::optional<quint32> end = deafness()->now()) {
            state_.window->setProperty(ClicksBefore, *end);
            if (state_.eventsRan)
                state_.window->setProperty(KeysBefore, *end);
        }
        state_.clicksOnly = !state_.eventsRan;
        EventsRun events;
        for (QEvent::Type t :
             {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            QCoreApplication::sendPostedEvents(nullptr, t);
        if (state_.eventsRan)
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::sendPostedEvents(nullptr, t);
    }
    runs.erase(std::find(runs.begin(), runs.end(), &state_));
}

EventsRun::EventsRun() {
    auto& runs = running();
    if (runs.empty())
        return;
    for (HandlerRun::State* s : runs)
        s->eventsRan = true;
    top_ = runs.back();
    ++top_->inEvents;
}

EventsRun::~EventsRun() {
    if (top_)
        --top_->inEvents;
}

} // namespace ui
