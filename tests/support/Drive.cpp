/*
 * Lets tests work Qt windows as a user does, with synthetic keys, clicks and grid actions, and
 * cleans up windows and settings between tests. Typed text and single keys both end in send, which
 * delivers them synchronously, so their handlers have finished when the call returns. Queued
 * clicks and deferred deletes instead wait for runEvents and flushDeletes. A running QApplication
 * is needed throughout.
 */
#include "Drive.h"

#include "ScriptedDialogs.h"

#include "platform/settings/Settings.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The original's key codes of keys that type no letter, as Qt keys.
int qtKey(int key) {
    switch (key) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 33:
        return Qt::Key_PageUp;
    case 34:
        return Qt::Key_PageDown;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 45:
        return Qt::Key_Insert;
    case 46:
        return Qt::Key_Delete;
    default:
        break;
    }
    // The twelve function keys are consecutive in both numberings: 114 becomes Key_F1 + 2, which
    // is F3.
    if (key >= 112 && key <= 123)
        return Qt::Key_F1 + (key - 112);
    // Qt's own special keys lie far above these codes and pass unchanged, as do capital letters
    // and digits, whose codes are the same in both.
    return key;
}

// Gives the text a keyboard would send with the key, since edit boxes insert an event's text and
// not its key code.
QString textOf(int key, Qt::KeyboardModifiers mods) {
    switch (key) {
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z && (mods & Qt::ControlModifier))
        return QString(QChar(key - Qt::Key_A + 1)); // Ctrl+A types character 1
    // Without Shift, letters become lower case. Shift does not turn a digit into its symbol: Shift
    // with 1 still gives "1".
    if (key > 32 && key < 127) {
        const QString t(QChar(static_cast<char16_t>(key)));
        return (mods & Qt::ShiftModifier) ? t : t.toLower();
    }
    // Arrows, function keys and the like carry no text.
    return {};
}

// The release goes to the same widget even if the press moved the focus, so w must outlive the
// handler of the press.
void send(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

} // namespace

void type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // Each of the two characters presses Enter, so "\r\n" presses it twice.
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            pressKey(w, Qt::Key_Return);
        } else if (ch == QLatin1Char('\b')) {
            pressKey(w, Qt::Key_Backspace);
        } else {
            // Qt names letter keys by their capitals: "a" (97) is sent as key 65 with the text
            // "a". A character beyond ASCII has no key here but still arrives as text.
            const char16_t u = ch.toUpper().unicode();
            const int key = u < 127 ? u : Qt::Key_unknown;
            // This bypasses pressKey, whose key codes overlap with characters: "&" is 38, which
            // would become Up, and "." is 46, which would become Delete.
            send(w, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
        }
    }
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
    // Translated first, because textOf knows only Qt keys: 13 becomes Key_Return, which gives
    // "\r".
    const int k = qtKey(key);
    send(w, k, modifiers, textOf(k, modifiers));
}

QString printableAscii() {
    QString all;
    for (char16_t c = u' '; c <= u'~'; ++c)
        all += QChar(c);
    return all;
}

QStringList typedNotWhole(QLineEdit* box, const std::function<void()>& place,
                          const std::function<QString(const QString&)>& expected) {
    QStringList faults;
    for (const QChar c : printableAscii()) {
        // Emptied before each character, or the text of the previous round would still be in the
        // box.
        place();
        const QString typed = QStringLiteral("A") + c + QStringLiteral("B");
        type(box, typed);
        if (box->text() != expected(typed))
            faults << typed + QStringLiteral(" -> ") + box->text();
    }
    return faults;
}

QStringList typedNotWholeInCell(ui::CellEditor* editor, int row, int col) {
    // Makes sure a row exists below the tested one: for row 1 the grid needs three rows, 0 to 2. A
    // larger grid is left as it is.
    if (editor->grid()->Rows() < row + 2)
        editor->grid()->setRows(row + 2);
    const auto inCell = [&] {
        editor->setCurrentCell(row, col);
        editor->setText(QString());
    };
    return typedNotWhole(editor, inCell, [](const QString& t) { return t.toUpper(); });
}

void click(QAbstractButton* button) {
    // Qt ignores a click on a disabled button, so without this check a test could go on as if the
    // button had worked.
    if (!button->isEnabled()) {
        ADD_FAILURE() << "the button \"" << button->text().toStdString() << "\" is disabled";
        return;
    }
    button->click();
}

void queueClick(QWidget* control) {
    const QPointF at = QRectF(control->rect()).center();
    const QPointF screen = control->mapToGlobal(at);
    // The event queue takes ownership of posted events, so they are allocated with new and not
    // deleted here.
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonPress, at, screen, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, at, screen,
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void runEvents() {
    QCoreApplication::processEvents();
}

void clickWithASecondQueued(QAbstractButton* button, ScriptedDialogs& dialogs, bool whileModal) {
    // Posted before the first click, the second is already waiting if that click's handler lets
    // events run. In the other mode it is posted only once the modal window is up.
    if (!whileModal)
        queueClick(button);
    dialogs.onModal([button, whileModal](QWidget*) {
        if (whileModal)
            queueClick(button);
    });
    click(button);
    runEvents();
}

void clickCell(ui::FlexGrid* grid, int row, int col) {
    grid->userClick(row, col);
}
void dblClickCell(ui::FlexGrid* grid, int row, int col) {
    grid->userDblClick(row, col);
}
QString cell(const ui::FlexGrid* grid, int row, int col) {
    return grid->TextMatrix(row, col);
}
void setCell(ui::FlexGrid* grid, int row, int col, const QString& text) {
    grid->setTextMatrix(row, col, text);
}

QStringList gridRow(const ui::FlexGrid* grid, int row) {
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c)
        out << grid->TextMatrix(row, c);
    return out;
}

std::vector<QStringList> gridRows(const ui::FlexGrid* grid) {
    std::vector<QStringList> out;
    for (int r = 0; r < grid->Rows(); ++r)
        out.push_back(gridRow(grid, r));
    return out;
}

void flushDeletes() {
    // processEvents leaves deferred deletes alone, so they are requested by type. The null
    // receiver means those of every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAllWindows() {
    // Unloading comes first so that forms can close in their own way. The loop then destroys those
    // still listed, and the flush removes the ones that only scheduled their deletion.
    ui::UnloadAll();
    for (ui::FormBase* f : ui::Forms()) delete f; // refused its unload
    flushDeletes();
}

namespace {
class WindowCleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { closeAllWindows(); }
};
} // namespace

void installWindowCleanup() {
    // A second call adds no second listener.
    static bool installed = false;
    if (installed) return;
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new WindowCleanup); // gtest owns it
}

TempSettings::TempSettings() {
    settings::setStorageFolder(dir_.path());
}
TempSettings::~TempSettings() {
    // Runs before dir_ removes the folder. It does not restore an earlier folder, so two of these
    // must not overlap.
    settings::setStorageFolder(QString());
}

} // namespace testsupport

// Stands in the global namespace, where QString is declared, because GoogleTest finds PrintTo by
// the argument's namespace.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}

bool testsupport::waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer waited;
    waited.start();
    // The condition is tested first, so one that already holds returns without running events.
    // Slices of at most 20 ms keep the time limit checked while many events arrive.
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last slice still counts. It must therefore
    // bear repeated calls.
    return done();
}
