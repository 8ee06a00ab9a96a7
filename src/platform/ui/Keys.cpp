#include "platform/ui/Keys.h"

#include "platform/text/UpperCase.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The longest start of `text` that fits in `room` code units without splitting a character (a character
// outside the basic plane is two units, a letter with a combining accent more).
QString fitted(const QString& text, qsizetype room) {
    if (room <= 0)
        return {};
    if (text.size() <= room)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(room);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(std::max<qsizetype>(characters.position(), 0));
}

// Alt held with a key (without Ctrl, which some keyboards add to Alt for a key's third character) types
// nothing: the key is an access key or nothing at all. Qt would type the letter into a text box.
bool altTyping(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !e->text().isEmpty();
}

// The controls that take typed text.
bool takesText(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The same key with no text, as a key that types nothing arrives.
QKeyEvent withoutText(const QKeyEvent* e) {
    return QKeyEvent(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                     e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
}

// A text box's maximum length. Qt asks a box's validator about every change of its text before it shows
// the change or tells anyone, so an edit of the user's that goes beyond the limit is cut here, once, and
// the box's signals carry only what it shows. An edit is the user's when the box can undo it: the
// program's setText empties the undo list, and its text is never cut; undo and redo only bring back texts
// the box has held. A text cut by the validator is set anew, which empties the undo list too: a paste is
// therefore refused whole and what fits of it inserted afterwards (pasteWithin).
class LengthLimit : public QValidator {
  public:
    explicit LengthLimit(QLineEdit* box) : QValidator(box), box_(box), last_(box->text()) {
        box->setValidator(this);
        box->installEventFilter(this);
        // A cut text is set anew, which clears the box's modified mark: the edit is the user's all the same.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (std::exchange(cut_, false))
                box_->setModified(true);
        });
    }
    int limit = 0; // 0: none

    // What of a typed text fits: the selection it replaces makes room.
    QString fittedTyping(const QString& text) const {
        return fitted(text, limit - (box_->text().size() - box_->selectionLength()));
    }

    // A paste of the user's, however it comes (a paste key, the context menu's Paste, a middle click, a
    // drop, an input method): the box's own edit, which is refused (and taken back) when it goes beyond
    // the limit; then what fits is inserted in place of what the edit replaced. Undo takes that back
    // alone, as it takes back any paste, and the edits before it stay as they were, to be undone too.
    void pasteWithin(const std::function<void()>& paste) {
        if (pasting_) {
            paste();
            return;
        }
        pasting_ = true;
        refused_.reset();
        paste();
        pasting_ = false;
        const std::optional<Refused> r = std::exchange(refused_, std::nullopt);
        if (r && (!r->kept.isEmpty() || r->length > 0)) {
            // A step of its own for undo, as the box's paste is: the box starts one when its cursor moves.
            const int cursor = box_->cursorPosition();
            box_->setCursorPosition(cursor == 0 ? static_cast<int>(box_->text().size()) : 0);
            box_->setSelection(static_cast<int>(r->from), static_cast<int>(r->length));
            box_->insert(r->kept);
        }
    }

    State validate(QString& input, int& pos) const override {
        const QString before = std::exchange(last_, input);
        if (limit <= 0 || input.size() <= limit || !box_->isUndoAvailable() || box_->isRedoAvailable())
            return Acceptable;
        // The edit replaced the middle of `before` by the middle of `input`; they share `head` units at the
        // start and `tail` at the end. A paste leaves the caret at the end of what it inserted.
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype tail = input.size() - pos;
        if (tail < 0 || tail > shorter || !input.endsWith(QStringView(before).right(tail))) {
            tail = 0;
            while (tail < shorter && input.at(input.size() - 1 - tail) == before.at(before.size() - 1 - tail))
                ++tail;
        }
        qsizetype head = 0;
        while (head < shorter - tail && input.at(head) == before.at(head))
            ++head;
        const qsizetype inserted = input.size() - head - tail;
        const QString kept = fitted(input.mid(head, inserted), limit - (head + tail));
        if (kept.size() == inserted)
            return Acceptable;
        if (pasting_) {
            last_ = before; // the box takes the paste back
            refused_ = Refused{kept, head, before.size() - head - tail};
            return Invalid;
        }
        input = input.left(head) + kept + input.right(tail);
        pos = static_cast<int>(head + kept.size());
        last_ = input;
        cut_ = true;
        return Acceptable;
    }

  protected:
    // The ways a paste comes other than by a key, each taken as a paste of the user's (pasteWithin). The
    // event is delivered to the box from here, inside the paste.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != box_ || limit <= 0 || box_->isReadOnly() || delivering_)
            return false;
        switch (e->type()) {
        case QEvent::ContextMenu:
            return box_->contextMenuPolicy() == Qt::DefaultContextMenu &&
                   showContextMenu(static_cast<QContextMenuEvent*>(e));
        case QEvent::InputMethod:
            if (static_cast<QInputMethodEvent*>(e)->commitString().isEmpty())
                return false;
            deliverAsPaste(e);
            return true;
        case QEvent::MouseButtonRelease: // the middle button pastes the selection of the window system
            if (static_cast<QMouseEvent*>(e)->button() != Qt::MiddleButton)
                return false;
            deliverAsPaste(e);
            e->accept();
            return true;
        case QEvent::Drop:
            return drop(static_cast<QDropEvent*>(e));
        default:
            return false;
        }
    }

  private:
    struct Refused {
        QString kept;           // what fits of the paste
        qsizetype from, length; // what the paste replaced
    };

    void deliverAsPaste(QEvent* e) {
        pasteWithin([this, e] {
            delivering_ = true;
            QApplication::sendEvent(box_, e);
            delivering_ = false;
        });
    }

    // The box's own context menu, whose Paste is a paste of the user's.
    bool showContextMenu(QContextMenuEvent* e) {
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu)
            return false;
        // Paste is the item connected to the box's paste (by the slot's name in some versions of Qt).
        for (QAction* action : menu->actions())
            if (QObject::disconnect(action, &QAction::triggered, box_, &QLineEdit::paste) ||
                QObject::disconnect(action, SIGNAL(triggered()), box_, SLOT(paste())))
                connect(action, &QAction::triggered, this,
                        [this] { pasteWithin([this] { box_->paste(); }); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        e->accept();
        return true;
    }

    // A text dropped from elsewhere and cut to fit is copied, never moved: what did not fit stays where it
    // was dragged from (a drag that can only move is refused then).
    bool drop(QDropEvent* drop) {
        if (drop->source() == box_ || !drop->mimeData()->hasText())
            return false;
        if (drop->dropAction() != Qt::MoveAction ||
            box_->text().size() + drop->mimeData()->text().size() <= limit) {
            deliverAsPaste(drop);
            return true;
        }
        bool copied = false;
        if (drop->possibleActions() & Qt::CopyAction) {
            QDropEvent copy(drop->position(), Qt::CopyAction, drop->mimeData(), drop->buttons(),
                            drop->modifiers());
            deliverAsPaste(&copy);
            copied = copy.isAccepted();
        }
        drop->setDropAction(copied ? Qt::CopyAction : Qt::IgnoreAction);
        drop->setAccepted(copied);
        return true;
    }

    QLineEdit* box_;
    mutable QString last_; // the box's text as of the change before this one
    mutable bool cut_ = false;
    bool pasting_ = false;                   // a paste is being handled
    bool delivering_ = false;                // an event of a paste is on its way to the box
    mutable std::optional<Refused> refused_; // what fits of the paste it refused
};

// What a control (or window) asked of its keys; a child object of the control.
class KeyHooks : public QObject {
  public:
    explicit KeyHooks(QWidget* w) : QObject(w) {}
    std::vector<KeyPressHandler> press;
    std::vector<KeyDownHandler> down;
    bool preview = false;
    bool enterMoves = false;
    bool keepsEscape = false;
    QPointer<LengthLimit> limit; // of a text box, once it was given one
    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
};

KeyHooks* hooksOf(const QWidget* w) {
    return dynamic_cast<KeyHooks*>(w->property("ui_keyhooks").value<QObject*>());
}

bool routeAccessKey(QObject* obj, QEvent* e);

// The key event being delivered after the handlers ran: it must not run them again.
QEvent* handledEvent = nullptr;

// Runs the key handlers before a control receives a key, then hands the (possibly changed) key to the
// control. Only controls with handlers, or inside a window with handlers, are touched.
class KeyDispatcher : public QObject {
  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e != handledEvent && routeAccessKey(obj, e))
            return true;
        if (e->type() != QEvent::KeyPress || e == handledEvent || !obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);
        auto* key = static_cast<QKeyEvent*>(e);
        if (pressesFocusedButton(w, key))
            return true;
        // The control first, then its ancestors up to its window: a message box or a drop-down list
        // over a window is a window of its own and keeps its keys.
        std::vector<KeyHooks*> chain;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (KeyHooks* h = hooksOf(p))
                chain.push_back(h);
            if (p->isWindow())
                break;
        }
        if (chain.empty()) {
            if (!altTyping(key) || !takesText(w))
                return false;
            // The key goes on as a key that types nothing (to the control, then up to its window).
            QKeyEvent plain = withoutText(key);
            send(w, &plain);
            e->accept();
            return true;
        }
        dispatch(w, chain, key);
        e->accept();
        return true;
    }

  private:
    // A text box takes a typed character only whole and within its maximum length (the selection it
    // types over makes room).
    static bool refusesTyping(QWidget* w, const KeyHooks& h, const QString& typed) {
        auto* box = qobject_cast<QLineEdit*>(w);
        return box && h.limit && h.limit->limit > 0 && h.limit->fittedTyping(typed).size() < typed.size();
    }

    // The length limit of a text box that a paste key (Ctrl+V, Shift+Insert) goes to, if it has one.
    static LengthLimit* pasteLimit(QWidget* w, const KeyHooks* h, const QKeyEvent* e) {
        if (!h || !h->limit || h->limit->limit <= 0 || !qobject_cast<QLineEdit*>(w) ||
            !e->matches(QKeySequence::Paste))
            return nullptr;
        return h->limit;
    }

    // Enter on a button with the focus presses it, as Space does, whether or not the window has a
    // default button.
    static bool pressesFocusedButton(QWidget* w, QKeyEvent* e) {
        if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !b->isEnabled() || b->isCheckable() ||
            !(qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)))
            return false;
        e->accept();
        b->click();
        return true;
    }

    // A hidden button takes no key; one on a tab page that is not in front still does, as the page is
    // only put aside.
    static bool canTake(QPushButton* b) {
        if (!b || !b->isEnabled())
            return false;
        for (QWidget* w = b; w && !w->isWindow(); w = w->parentWidget())
            if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
                return false;
        return true;
    }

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

        // Default and cancel buttons take Enter and Esc before the control sees them.
        const bool escapeIsOwn = originalCode == vbKeyEscape && own && own->keepsEscape;
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !escapeIsOwn) {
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
            const QString typed =
                ascii == originalAscii ? e->text() : QString(QChar(static_cast<char16_t>(ascii)));
            if (ascii >= vbKeySpace && own && refusesTyping(w, *own, typed))
                return;
        }

        if (ascii == originalAscii) {
            QKeyEvent same = altTyping(e)
                                 ? withoutText(e)
                                 : QKeyEvent(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                                             e->nativeVirtualKey(), e->nativeModifiers(), e->text(),
                                             e->isAutoRepeat(), e->count());
            if (LengthLimit* limit = pasteLimit(w, own, e))
                limit->pasteWithin([&] { send(w, &same); });
            else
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

void dispatcher() {
    static KeyDispatcher* one = nullptr;
    if (!one && qApp) {
        one = new KeyDispatcher; // lives as long as the program
        qApp->installEventFilter(one);
    }
}

KeyHooks& hooks(QWidget* w) {
    dispatcher();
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

// The code of the key that types a punctuation character on a US keyboard: a shifted character comes
// from the key it is typed with ('(' from 9, '"' from the quote key), and the keypad's operators have
// codes of their own. A character's own code would be another key's: '(' is Down, '\'' Right, '.'
// Delete.
int punctuationKeyCode(char c, bool keypad) {
    if (keypad) {
        switch (c) {
        case '*': return 106;
        case '+': return 107;
        case '-': return 109;
        case '.': return 110;
        case '/': return 111;
        default: break;
        }
    }
    switch (c) {
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ';': case ':': return 186;
    case '=': case '+': return 187;
    case ',': case '<': return 188;
    case '-': case '_': return 189;
    case '.': case '>': return 190;
    case '/': case '?': return 191;
    case '`': case '~': return 192;
    case '[': case '{': return 219;
    case '\\': case '|': return 220;
    case ']': case '}': return 221;
    case '\'': case '"': return 222;
    default:
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        return c >= '0' && c <= '9' ? c : 0;
    }
}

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
        return punctuationKeyCode(static_cast<char>(k), e->modifiers() & Qt::KeypadModifier);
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
    if (altTyping(e))
        return 0;
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    const int c = t.at(0).unicode();
    return c == 127 ? 0 : c;
}

void onKeyPress(QWidget* w, KeyPressHandler handler) {
    if (w && handler)
        hooks(w).press.push_back(guarded(w, std::move(handler))); // a failing handler stops only itself
}

void onKeyDown(QWidget* w, KeyDownHandler handler) {
    if (w && handler)
        hooks(w).down.push_back(guarded(w, std::move(handler)));
}

void setKeyPreview(QWidget* window, bool on) {
    if (window)
        hooks(window).preview = on;
}

void enterMovesFocus(QWidget* w) {
    if (w)
        hooks(w).enterMoves = true;
}

void setMaxLength(QLineEdit* box, int length) {
    if (!box)
        return;
    KeyHooks& h = hooks(box);
    if (!h.limit && length <= 0)
        return;
    if (!h.limit)
        h.limit = new LengthLimit(box);
    h.limit->limit = std::max(length, 0);
}

int maxLength(const QLineEdit* box) {
    const KeyHooks* h = box ? hooksOf(box) : nullptr;
    return h && h->limit ? h->limit->limit : 0;
}

int upperCaseKey(int KeyAscii) {
    return fmt::upperCaseKey(KeyAscii);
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

void keepEscape(QWidget* control) {
    if (control)
        hooks(control).keepsEscape = true;
}

namespace {

// The window whose access keys a control answers to: its form (a child window inside the main window
// is one of its own), or its top-level window.
QWidget* accessWindowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<FormBase*>(p) || p->isWindow())
            return p;
    return nullptr;
}

// The control that an access key names, if any: a button by its caption, a label by its caption (it
// hands the focus to its buddy), a frame by its title.
QWidget* accessTarget(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b;
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->buddy();
    if (qobject_cast<QGroupBox*>(w))
        return w;
    return nullptr;
}

QString accessCaption(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return {};
}

bool takesKeys(QWidget* w, QWidget* window) {
    return w->isEnabled() && w->isVisibleTo(window) && w->isVisible();
}

// The controls of the window, its own and not a child window's, whose caption has this access key.
std::vector<QWidget*> accessKeyControls(QWidget* window, const QKeySequence& key) {
    std::vector<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (accessWindowOf(w) != window || !takesKeys(w, window))
            continue;
        QWidget* target = accessTarget(w);
        if (!target || !takesKeys(target, window))
            continue;
        if (QKeySequence::mnemonic(accessCaption(w)) == key)
            found.push_back(w);
    }
    return found;
}

void pressAccessKey(const std::vector<QWidget*>& controls) {
    QWidget* focus = QApplication::focusWidget();
    if (controls.size() > 1) {
        // Several captions share the letter: the focus goes to the next of them.
        size_t next = 0;
        for (size_t i = 0; i < controls.size(); ++i)
            if (accessTarget(controls[i]) == focus)
                next = (i + 1) % controls.size();
        accessTarget(controls[next])->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget* w = controls.front();
    // A button's Click runs at once, so that the keys typed after it reach what it opened.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable() && b->focusPolicy() != Qt::NoFocus)
            b->setFocus(Qt::ShortcutFocusReason);
        b->click();
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->isCheckable())
            g->setChecked(!g->isChecked());
        else
            g->setFocus(Qt::ShortcutFocusReason); // a frame hands the focus to its first control
        return;
    }
    QWidget* buddy = accessTarget(w);
    buddy->setFocus(Qt::ShortcutFocusReason);
    if (auto* b = qobject_cast<QAbstractButton*>(buddy))
        b->click();
}

// Takes Alt and a letter before the toolkit's shortcuts when the window with the focus has a caption
// with that access key: the shortcut is claimed, and the key press that follows presses the control.
bool routeAccessKey(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::AltModifier)
        return false;
    const int key = k->key();
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
        return false;
    if (!obj->isWidgetType())
        return false;
    // The key belongs to the control it was sent to; on its way up through that control's parents it
    // is not taken again.
    auto* receiver = static_cast<QWidget*>(obj);
    QWidget* focus = QApplication::focusWidget();
    if (focus && receiver != focus && receiver->isAncestorOf(focus))
        return false;
    QWidget* window = accessWindowOf(receiver);
    if (!window)
        return false;
    const std::vector<QWidget*> controls = accessKeyControls(window, QKeySequence(Qt::ALT | key));
    if (controls.empty())
        return false;
    e->accept();
    if (e->type() == QEvent::KeyPress)
        guarded([&controls] { pressAccessKey(controls); })();
    return true;
}

} // namespace

void installAccessKeys() {
    dispatcher();
}

} // namespace ui
