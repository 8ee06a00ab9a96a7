#pragma once

#include "platform/ui/Running.h"

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QAction;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {

// Buttons, icons and default button of a message box, with the original toolkit's values
// (they are added together: vbYesNo + vbQuestion + vbDefaultButton2).
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers of a message box.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// How a window is shown.
enum : int { vbModeless = 0, vbModal = 1 };

// What a MsgBox buttons value is made of.
inline int buttonsOf(int flags) {
    return flags & 0x7;
}
inline int iconOf(int flags) {
    return flags & 0x70;
}
inline int defaultButtonOf(int flags) {
    return flags & 0x300;
}
// The answers a set of buttons can give, in the order the buttons are shown.
QList<int> answersOf(int flags);
// The title a message box shows: its own, or the program's title when it has none.
QString shownTitle(const QString& title);

// Every message box, input box and modal window of the program goes through one service, so that
// tests can answer them from a script instead of blocking.
class DialogService {
  public:
    virtual ~DialogService() = default;
    // Shows a message box and returns the answer (vbOK, vbYes, ...). `title` is as the caller gave it;
    // an empty title means the program's title.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Asks for a text; Cancel answers "".
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Shows a window modally and returns when it hides, closes or is destroyed.
    virtual int showModal(QWidget* window, QWidget* owner) = 0;
};

// The service in use (the program's Qt service unless another was set).
DialogService& dialogService();
// Sets the service; nullptr goes back to the program's Qt service. Returns the one it replaces
// (nullptr when that was the Qt service).
DialogService* setDialogService(DialogService* service);

// The program's service: real Qt dialogs.
class QtDialogService : public DialogService {
  public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int showModal(QWidget* window, QWidget* owner) override;
};

int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// Runs until the window hides, closes or is destroyed. A QDialog returns its result code, any other
// window 0.
int showModal(QWidget* window, QWidget* owner = nullptr);

// The description of an error as the program shows it: a database error's description, any other
// error's text.
QString errorText(const std::exception& e);

// Shows an error that stopped the user's action, the program's way: its description in a message box
// with the critical icon and no title of its own. The program goes on.
void showError(const std::exception& e);
// The same for the error being handled (inside a catch block), whatever its type.
void showCurrentError();

namespace detail {

// An event handler whose errors stop only its own action. The call operator takes the arguments that
// the handler takes, so that a signal may carry more than the handler wants (clicked(bool) to a handler
// without arguments). It runs as a handler of the context's window (HandlerRun: one click, one action).
template <class Handler>
class Guarded {
  public:
    explicit Guarded(Handler handler, const QObject* context = nullptr, bool command = false)
        : handler_(std::move(handler)), context_(context), command_(command) {}

    template <class... Args>
    auto operator()(Args&&... args)
        -> decltype(void(std::invoke(std::declval<Handler&>(), std::forward<Args>(args)...))) {
        HandlerRun run(context_, command_);
        try {
            std::invoke(handler_, std::forward<Args>(args)...);
        } catch (...) {
            showCurrentError();
        }
    }

  private:
    Handler handler_;
    const QObject* context_;
    bool command_;
};

// A command: a command button's click or a menu item.
template <class Sender>
constexpr bool isCommand = std::is_base_of_v<QPushButton, Sender> || std::is_base_of_v<QToolButton, Sender> ||
                           std::is_base_of_v<QAction, Sender>;

} // namespace detail

// Wraps an event handler so that an error it does not handle itself stops only that action: its
// description is shown (showError) and the program goes on.
template <class Action>
auto guarded(Action action) {
    return detail::Guarded<Action>(std::move(action));
}
// The same for a handler of a window that ui::on does not connect (a key hook, a click an event filter
// sees): `context` is the window, or anything inside it, that the handler belongs to.
template <class Action>
auto guarded(const QObject* context, Action action) {
    return detail::Guarded<Action>(std::move(action), context);
}

// The one way a window connects an event handler: a signal of the sender to the handler, guarded, so
// that an error the handler does not handle itself is shown the program's way and the program goes on.
// The handler is a member function of the receiver (&frmX::cmdSave_Click) or any callable; the
// connection ends with the receiver. A handler that the window gives its own failure handling does that
// itself first; the guard is the net below it. The handler runs as one of the receiver's window: while it
// lets events run, a second click on that window does not run a second action inside it (HandlerRun).
//   ui::on(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
//   ui::on(lvwRequest, &ui::ListView::KeyPress, this, [this](int& KeyAscii) { ... });
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        auto call = [receiver, handler](auto&&... args)
            -> decltype(void(std::invoke(handler, receiver, std::forward<decltype(args)>(args)...))) {
            std::invoke(handler, receiver, std::forward<decltype(args)>(args)...);
        };
        return QObject::connect(
            sender, signal, receiver,
            detail::Guarded<decltype(call)>(std::move(call), receiver, detail::isCommand<Sender>));
    } else {
        return QObject::connect(
            sender, signal, receiver,
            detail::Guarded<Handler>(std::move(handler), receiver, detail::isCommand<Sender>));
    }
}

} // namespace ui
