#include "platform/ui/Keys.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <vector>

namespace ui {

namespace {

// What a control (or window) asked of its keys; a child object of the control.
class KeyHooks : public QObject {
  public:
    explicit KeyHooks(QWidget* w) : QObject(w) {}
    std::vector<KeyPressHandler> press;
    std::vector<KeyDownHandler> down;
    bool preview = false;
    bool enterMoves = false;
    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
};

KeyHooks* hooksOf(const QWidget* w) {
    return dynamic_cast<KeyHooks*>(w->property("ui_keyhooks").value<QObject*>());
}

// The key event being delivered after the handlers ran: it must not run them again.
QEvent* handledEvent = nullptr;

// Runs the key handlers before a control receives a key, then hands the (possibly changed) key to the
// control. Only controls with handlers, or inside a window with handlers, are touched.
class KeyDispatcher : public QObject {
  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || e == handledEvent || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        // The control first, then its ancestors up to its window: a message box or a drop-down list
        // over a window is a window of its own and keeps its keys.
        std::vector<KeyHooks*> chain;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (KeyHooks* h = hooksOf(p))
                chain.push_back(h);
            if (p->isWindow())
                break;
        }
        if (chain.empty())
            return false;
        dispatch(w, chain, static_cast<QKeyEvent*>(e));
        e->accept();
        return true;
    }

  private:
    static bool canTake(QPushButton* b) { return b && b->isEnabled() && b->isVisibleTo(b->window()); }

    static void send(QWidget* w, QKeyEvent* e) {
        QEvent* before = handledEvent;
        handledEvent = e;
        QApplication::sendEvent(w, e);
        handledEvent = before;
    }

    static void dispatch(QWidget* w, const std::vector<KeyHooks*>& chain, QKeyEvent* e) {
        QPointer<QWidget> alive(w);
        KeyHooks* own = hooksOf(w);
        const int originalCode = keyCodeOf(e);
        const int shift = shiftOf(e);
        const int originalAscii = keyAsciiOf(e);

        // Default and cancel buttons take Enter and Esc before the control sees them. Enter on a button
        // clicks that button, as on the system's own buttons, whether or not the window has a default one.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (auto* b = qobject_cast<QPushButton*>(w); b && b->isEnabled() && originalCode == vbKeyReturn) {
                b->click();
                return;
            }
            for (KeyHooks* h : chain) {
                if (!h->defaultButton && !h->cancelButton)
                    continue;
                if (originalCode == vbKeyReturn && h->defaultButton) {
                    if (!qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
                        canTake(h->defaultButton)) {
                        h->defaultButton->click();
                        return;
                    }
                }
                if (originalCode == vbKeyEscape && canTake(h->cancelButton)) {
                    h->cancelButton->click();
                    return;
                }
                break;
            }
        }

        std::vector<KeyHooks*> order; // windows that preview, outermost first, then the control
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if ((*it)->preview && *it != own)
                order.push_back(*it);
        if (own)
            order.push_back(own);

        // A handler that sets the key to 0 ends it: the handlers after it do not see it.
        int code = originalCode;
        for (KeyHooks* h : order) {
            const auto handlers = h->down; // a handler may add handlers
            for (const auto& f : handlers) {
                if (code == 0 && originalCode != 0)
                    break;
                f(code, shift);
                if (!alive)
                    return;
            }
        }
        if (originalCode != 0 && code == 0 && originalAscii == 0)
            return;

        int ascii = originalAscii;
        if (ascii != 0) {
            for (KeyHooks* h : order) {
                const auto handlers = h->press;
                for (const auto& f : handlers) {
                    if (ascii == 0)
                        break;
                    f(ascii);
                    if (!alive)
                        return;
                }
            }
            if (ascii == vbKeyReturn && own && own->enterMoves) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                send(w, &tab);
                return;
            }
            if (ascii == 0)
                return;
        }

        if (ascii == originalAscii) {
            QKeyEvent same(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                           e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count());
            send(w, &same);
            return;
        }
        int key = Qt::Key_unknown;
        QString text(QChar(static_cast<char16_t>(ascii)));
        switch (ascii) {
        case vbKeyReturn:
            key = Qt::Key_Return;
            break;
        case vbKeyBack:
            key = Qt::Key_Backspace;
            break;
        case vbKeyEscape:
            key = Qt::Key_Escape;
            break;
        default:
            if (ascii < 128)
                key = QChar(static_cast<char16_t>(ascii)).toUpper().unicode();
        }
        QKeyEvent changed(QEvent::KeyPress, key, e->modifiers(), text, e->isAutoRepeat(), e->count());
        send(w, &changed);
    }
};

KeyHooks& hooks(QWidget* w) {
    static KeyDispatcher* dispatcher = nullptr;
    if (!dispatcher) {
        dispatcher = new KeyDispatcher; // lives as long as the program
        qApp->installEventFilter(dispatcher);
    }
    KeyHooks* h = hooksOf(w);
    if (!h) {
        h = new KeyHooks(w);
        w->setProperty("ui_keyhooks", QVariant::fromValue<QObject*>(h));
    }
    return *h;
}

// The window a button belongs to: its form, or its top-level window.
QWidget* ownerWindow(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<FormBase*>(p) || p->isWindow())
            return p;
    return w->window();
}

} // namespace

namespace {

// What a key that is not a letter, a digit or an F-key gives: KeyDown's code and KeyPress's KeyAscii
// (typedText: the character the key typed, if any).
constexpr int typedText = -1;
struct KeyRow {
    int qtKey;
    int keyCode;
    int keyAscii;
};
constexpr KeyRow keyTable[] = {
    {Qt::Key_Return, vbKeyReturn, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn, vbKeyReturn},
    {Qt::Key_Escape, vbKeyEscape, vbKeyEscape},
    {Qt::Key_Backspace, vbKeyBack, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab, 0},
    {Qt::Key_Backtab, vbKeyTab, 0},
    {Qt::Key_Delete, vbKeyDelete, 0},
    {Qt::Key_Space, vbKeySpace, typedText},
    {Qt::Key_PageUp, vbKeyPageUp, typedText},
    {Qt::Key_PageDown, vbKeyPageDown, typedText},
    {Qt::Key_End, vbKeyEnd, typedText},
    {Qt::Key_Home, vbKeyHome, typedText},
    {Qt::Key_Left, vbKeyLeft, typedText},
    {Qt::Key_Up, vbKeyUp, typedText},
    {Qt::Key_Right, vbKeyRight, typedText},
    {Qt::Key_Down, vbKeyDown, typedText},
    {Qt::Key_Insert, vbKeyInsert, typedText},
    {Qt::Key_Shift, vbKeyShift, typedText},
    {Qt::Key_Control, vbKeyControl, typedText},
    {Qt::Key_Alt, vbKeyMenu, typedText},
};

const KeyRow* keyRowOf(int qtKey) {
    for (const KeyRow& r : keyTable)
        if (r.qtKey == qtKey)
            return &r;
    return nullptr;
}

} // namespace

int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (const KeyRow* r = keyRowOf(k))
        return r->keyCode;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? vbKeyNumpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k > 32 && k < 127)
        return k;
    return 0;
}

int shiftOf(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (e->modifiers() & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (e->modifiers() & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int keyAsciiOf(const QKeyEvent* e) {
    if (const KeyRow* r = keyRowOf(e->key()); r && r->keyAscii != typedText)
        return r->keyAscii;
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    const int c = t.at(0).unicode();
    return c == 127 ? 0 : c;
}

void onKeyPress(QWidget* w, KeyPressHandler handler) {
    if (w && handler)
        hooks(w).press.push_back(guarded(std::move(handler))); // a failing handler stops only itself
}

void onKeyDown(QWidget* w, KeyDownHandler handler) {
    if (w && handler)
        hooks(w).down.push_back(guarded(std::move(handler)));
}

void setKeyPreview(QWidget* window, bool on) {
    if (window)
        hooks(window).preview = on;
}

void enterMovesFocus(QWidget* w) {
    if (w)
        hooks(w).enterMoves = true;
}

int upperCaseKey(int KeyAscii) {
    if (KeyAscii <= 0)
        return KeyAscii;
    const QString up = QString(QChar(static_cast<char16_t>(KeyAscii))).toUpper();
    return up.size() == 1 ? up.at(0).unicode() : KeyAscii;
}

int digitsOnlyKey(int KeyAscii) {
    if (KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9'))
        return 0;
    return KeyAscii;
}

void upperCase(QWidget* w) {
    onKeyPress(w, [](int& k) { k = upperCaseKey(k); });
}

void digitsOnly(QWidget* w) {
    onKeyPress(w, [](int& k) { k = digitsOnlyKey(k); });
}

void setDefault(QPushButton* button) {
    if (!button)
        return;
    hooks(ownerWindow(button)).defaultButton = button;
    button->setDefault(true);
}

void setCancel(QPushButton* button) {
    if (button)
        hooks(ownerWindow(button)).cancelButton = button;
}

} // namespace ui
