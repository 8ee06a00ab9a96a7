#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace ui {
class CellEditor;
class FlexGrid;
}

namespace testsupport {

class ScriptedDialogs;

// Types the text into the control key by key, through its key handlers (so key filters and Enter
// handling apply). "\r" presses Enter, "\b" Backspace.
void type(QWidget* w, const QString& text);
// Presses one key: a Qt key (Qt::Key_F3) or the original's key code (13 Enter, 27 Esc, 46 Delete, 38 Up;
// so 46 is Delete, not ".": characters are typed with type()).
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
inline void pressEnter(QWidget* w) {
    pressKey(w, Qt::Key_Return);
}
inline void pressEsc(QWidget* w) {
    pressKey(w, Qt::Key_Escape);
}
// Every printable ASCII character, from the space to the tilde.
QString printableAscii();
// Types "A", then one printable character, then "B" into the box, for every printable character in
// turn; `place` puts the box on its place (a grid's cell) empty before each. Returns what the box held
// for each character whose text did not arrive whole, that is other than `expected` makes of the typed
// text (the box's own key filters: upper case, say), as "typed -> held".
QStringList typedNotWhole(QLineEdit* box, const std::function<void()>& place,
                          const std::function<QString(const QString&)>& expected);
// The same in the cell (row, col) of an entry grid's editor, the grid given rows above and below it so
// that a character taken for Up or Down would move the editor away; the column upper-cases what is typed.
QStringList typedNotWholeInCell(ui::CellEditor* editor, int row, int col);
// Clicks a button as a user would; clicking a disabled button fails the test.
void click(QAbstractButton* button);
// Queues a click on the control, a mouse press and release posted to it: the event loop delivers it the
// next time it runs, as it delivers the second click of a double click that came while the program was
// busy with the first.
void queueClick(QWidget* control);
// Lets the event loop run once: what was queued is delivered.
void runEvents();
// Clicks the button with a second click on it queued: at once, so that it waits while the first click's
// handler lets events run, or, `whileModal`, from inside the modal window the handler shows (the next one
// `dialogs` is given). Then lets the event loop run once.
void clickWithASecondQueued(QAbstractButton* button, ScriptedDialogs& dialogs, bool whileModal);

// The grid as a user sees it and clicks it.
void clickCell(ui::FlexGrid* grid, int row, int col);
void dblClickCell(ui::FlexGrid* grid, int row, int col);
QString cell(const ui::FlexGrid* grid, int row, int col);
void setCell(ui::FlexGrid* grid, int row, int col, const QString& text);
QStringList gridRow(const ui::FlexGrid* grid, int row);
// Every row of the grid, titles included.
std::vector<QStringList> gridRows(const ui::FlexGrid* grid);

// Lets the event loop run until the condition holds (work beside the program, such as a print, has
// finished) or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& done, int ms = 20000);

// Lets windows that were unloaded go away (they are deleted once control is back in the event loop).
void flushDeletes();
// Unloads every loaded window (one that refuses is destroyed anyway) and lets them go: a test leaves
// no window behind for the next one.
void closeAllWindows();
// Runs closeAllWindows after every test of the program (call once, from main).
void installWindowCleanup();

// Settings go to a fresh temporary folder while it lives.
class TempSettings {
  public:
    TempSettings();
    ~TempSettings();
    QString folder() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

} // namespace testsupport

// Readable texts in test failures.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);
