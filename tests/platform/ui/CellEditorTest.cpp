#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using testsupport::cell;
using testsupport::gridRow;
using ui::CellEditor;
using ui::FlexGrid;

namespace {

// A small entry grid with its editor: columns 1 Code (upper case), 2 Name (locked),
// 3 Qty (digits only), 4 Remarks (apostrophe stored as a back-quote).
struct Entry {
    QWidget window;
    FlexGrid* grid = new FlexGrid(&window);
    CellEditor* editor = new CellEditor(grid);

    Entry() {
        window.resize(600, 300);
        grid->setGeometry(10, 20, 560, 250);
        grid->setRows(2);
        grid->setCols(5);
        for (int c = 1; c < 5; ++c)
            grid->setTextMatrix(0, c, QStringList{"", "Code", "Name", "Qty", "Remarks"}[c]);
        editor->setKeyFilter(1, ui::upperCaseKey);
        editor->setKeyFilter(3, ui::digitsOnlyKey);
        editor->setKeyFilter(4, [](int k) { return k == '\'' ? '`' : ui::upperCaseKey(k); });
        editor->setLocked(2, true);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    // Where the editor should stand: the current cell, in the window's pixels.
    QRect cellInWindow() const {
        const QRect c = grid->cellGeometry();
        return QRect(grid->mapTo(&window, c.topLeft()), c.size());
    }
};

} // namespace

TEST(CellEditor, LiesOverTheCurrentCellAndCopiesEveryChangeIntoIt) {
    Entry e;
    e.grid->setTextMatrix(1, 3, "5");
    e.grid->setCol(3); // EnterCell places the editor
    EXPECT_TRUE(e.editor->isVisible());
    EXPECT_EQ(e.editor->geometry(), e.cellInWindow());
    EXPECT_EQ(e.editor->text(), "5");
    EXPECT_EQ(e.editor->selectedText(), "5");

    testsupport::type(e.editor, "\b12");
    EXPECT_EQ(cell(e.grid, 1, 3), "12");
    e.editor->setText("7"); // a step setting the text lands in the cell too
    EXPECT_EQ(cell(e.grid, 1, 3), "7");

    // A locked column takes no editor: it stays where it was, with its text, and the grid's current
    // cell with it, so that what is typed next goes to the editor's own cell.
    const QRect before = e.editor->geometry();
    e.grid->setTextMatrix(1, 2, "ASPIRIN");
    testsupport::clickCell(e.grid, 1, 2);
    EXPECT_EQ(e.grid->Col(), 3);
    EXPECT_EQ(e.editor->geometry(), before);
    EXPECT_EQ(e.editor->text(), "7");
    testsupport::type(e.editor, "9");
    EXPECT_EQ(gridRow(e.grid, 1), (QStringList{"", "", "ASPIRIN", "79", ""}));
}

TEST(CellEditor, FiltersKeysByColumn) {
    struct Case {
        int col;
        QString typed, cell;
    };
    const std::vector<Case> cases = {
        {1, "lb-x1", "LB-X1"},
        {3, "1a2.", "12"},
        {3, "123\b4", "124"}, // Backspace still works among digits
        {4, "it's ok", "IT`S OK"},
    };
    for (const auto& c : cases) {
        Entry e;
        e.grid->setCol(c.col);
        testsupport::type(e.editor, c.typed);
        EXPECT_EQ(cell(e.grid, 1, c.col), c.cell) << c.typed.toStdString();
    }
}

TEST(CellEditor, AColumnsMaximumLengthLimitsTypingNeverTheCellsText) {
    Entry e;
    e.editor->setMaxLength(4, 5);
    e.grid->setTextMatrix(1, 4, "PATIENT'S OWN");
    e.grid->setCol(4);
    EXPECT_EQ(e.editor->text(), "PATIENT'S OWN"); // shown whole, and the cell keeps it
    EXPECT_EQ(cell(e.grid, 1, 4), "PATIENT'S OWN");
    e.editor->end(false);
    testsupport::type(e.editor, "x");
    EXPECT_EQ(cell(e.grid, 1, 4), "PATIENT'S OWN");
    testsupport::type(e.editor, "\b\b\b\b\b\b\b\b\b\b");
    testsupport::type(e.editor, "xyz");
    EXPECT_EQ(cell(e.grid, 1, 4), "PATXY"); // shortened, it takes typing up to the limit
}

// The cell shows what the editor shows, however many pastes came; a cut paste is still an edit to commit.
TEST(CellEditor, APasteIsCutToTheColumnsLimitInTheCellTooAndCommittedWhenLeft) {
    Entry e;
    e.grid->setRows(3);
    e.editor->setMaxLength(4, 5);
    QStringList committed;
    e.editor->onLeaveCell = [&] {
        committed << cell(e.grid, e.grid->Row(), 4);
        return true;
    };
    e.grid->setCol(4);
    QApplication::clipboard()->setText("PATIENT'S OWN");
    testsupport::pressKey(e.editor, 'V', Qt::ControlModifier); // over the text the editor selected
    testsupport::pressKey(e.editor, 'V', Qt::ControlModifier); // into the full box
    EXPECT_EQ(cell(e.grid, 1, 4), "PATIE");
    e.editor->selectAll();
    QApplication::clipboard()->setText("AFTER MEALS");
    e.editor->paste(); // as the editor's context menu pastes
    EXPECT_EQ(cell(e.grid, 1, 4), "AFTER");
    testsupport::pressKey(e.editor, ui::vbKeyDown);
    EXPECT_EQ(committed, QStringList{"AFTER"});
    EXPECT_EQ(e.grid->Row(), 2);
}

TEST(CellEditor, AfterEscTookItOffItsCellEnterOrAClickOnThatCellBringsItBack) {
    struct Case {
        const char* name;
        std::function<void(Entry&)> back;
        bool comesBack;
    };
    const std::vector<Case> cases = {
        {"Enter on the grid", [](Entry& e) { testsupport::pressEnter(e.grid); }, true},
        {"a click on the cell", [](Entry& e) { testsupport::clickCell(e.grid, 1, 3); }, true},
        {"another key on the grid", [](Entry& e) { testsupport::pressKey(e.grid, ui::vbKeyF2); }, false},
    };
    for (const auto& c : cases) {
        Entry e;
        int entered = 0;
        // The window's own steps: leaving the cell takes the editor away, entering it places it.
        QObject::connect(e.grid, &FlexGrid::LeaveCell, e.editor, [&] { e.editor->hide(); });
        QObject::connect(e.grid, &FlexGrid::EnterCell, e.editor, [&] {
            ++entered;
            e.editor->showOnCell();
        });
        e.grid->setTextMatrix(1, 3, "5");
        e.grid->setCol(3);
        entered = 0;
        testsupport::pressEsc(e.editor);
        ASSERT_FALSE(e.editor->isVisible()) << c.name;
        c.back(e);
        EXPECT_EQ(e.editor->isVisible(), c.comesBack) << c.name;
        EXPECT_EQ(entered, c.comesBack ? 1 : 0) << c.name;
        EXPECT_EQ(std::make_pair(e.grid->Row(), e.grid->Col()), std::make_pair(1, 3)) << c.name;
        if (c.comesBack) {
            EXPECT_EQ(e.editor->text(), "5") << c.name;
        }
    }
}

TEST(CellEditor, EnterMovesToTheNextOpenCellAndGrowsTheGridUpToItsLimit) {
    Entry e;
    int limitSeen = 0;
    e.editor->setRowLimit(2);
    e.editor->onRowLimit = [&] { ++limitSeen; };
    e.grid->setCol(1);
    testsupport::type(e.editor, "a1\r"); // Code -> Qty, skipping the locked Name
    EXPECT_EQ(e.grid->Col(), 3);
    testsupport::type(e.editor, "2\r4\r"); // Qty -> Remarks -> a new row, first open column
    EXPECT_EQ(e.grid->Rows(), 3);
    EXPECT_EQ(e.grid->Row(), 2);
    EXPECT_EQ(e.grid->Col(), 1);
    EXPECT_TRUE(e.editor->text().isEmpty());
    testsupport::type(e.editor, "b2\r3\r\r"); // the last open cell of row 2, the limit: nothing moves
    EXPECT_EQ(limitSeen, 1);
    EXPECT_EQ(e.grid->Rows(), 3);
    EXPECT_EQ(e.grid->Row(), 2);
    EXPECT_EQ(e.grid->Col(), 4);
    EXPECT_EQ(gridRow(e.grid, 1), (QStringList{"", "A1", "", "2", "4"}));
    EXPECT_EQ(gridRow(e.grid, 2), (QStringList{"", "B2", "", "3", ""}));

    // A window's own Enter step replaces moving on.
    QStringList steps;
    e.editor->onEnter = [&](int&) { steps << QString::number(e.grid->Col()); };
    testsupport::pressEnter(e.editor);
    EXPECT_EQ(steps, QStringList{"4"});
    EXPECT_EQ(e.grid->Col(), 4);
}

TEST(CellEditor, UpAndDownMoveBetweenRowsInTheSameColumn) {
    Entry e;
    e.grid->setRows(4);
    for (int r = 1; r < 4; ++r)
        e.grid->setTextMatrix(r, 3, QString::number(r * 10));
    e.grid->setCol(3);
    testsupport::pressKey(e.editor, ui::vbKeyUp); // row 1: nothing above
    EXPECT_EQ(e.grid->Row(), 1);
    testsupport::pressKey(e.editor, ui::vbKeyDown);
    testsupport::pressKey(e.editor, ui::vbKeyDown);
    EXPECT_EQ(e.grid->Row(), 3);
    EXPECT_EQ(e.grid->Col(), 3);
    EXPECT_EQ(e.editor->text(), "30");
    EXPECT_EQ(e.editor->geometry(), e.cellInWindow());
    testsupport::pressKey(e.editor, ui::vbKeyDown); // the last row: nothing below
    EXPECT_EQ(e.grid->Row(), 3);
    testsupport::pressKey(e.editor, ui::vbKeyUp);
    EXPECT_EQ(e.grid->Row(), 2);
    EXPECT_EQ(e.editor->text(), "20");
}

TEST(CellEditor, HiddenByAStepItLeavesTheFocusInItsGridNotOnTheNextButton) {
    Entry e;
    auto* cancel = new QPushButton("&Cancel", &e.window);
    cancel->show();
    e.grid->setCol(3);
    e.editor->setFocus();
    ASSERT_TRUE(e.editor->hasFocus());
    e.editor->hide();
    EXPECT_TRUE(e.grid->hasFocus());
    EXPECT_FALSE(e.editor->isVisible());
}

// A step that refuses the value left in the editor says so: the action that asked for the commit stops,
// with the cell as the refusal left it, and a control that took the focus gives it back to that cell. A
// value the step takes, and one already refused, let the action go on.
TEST(CellEditor, ARefusalStopsTheActionThatAskedForTheCommit) {
    Entry e;
    auto* save = new QPushButton("&Save", &e.window);
    save->show();
    QStringList committed;
    // A quantity above 5 is refused: the cell becomes 1.
    e.editor->onLeaveCell = [&] {
        committed << e.editor->text();
        if (e.editor->text().toInt() <= 5)
            return true;
        e.editor->setText("1");
        return false;
    };
    e.grid->setCol(3);
    struct Case {
        const char* typed;
        bool stops;
        const char* cell;
    } cases[] = {{"9", true, "1"}, {"4", false, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        committed.clear();
        e.editor->selectAll();
        testsupport::type(e.editor, c.typed);
        EXPECT_EQ(e.editor->commitPending(), !c.stops);
        EXPECT_EQ(cell(e.grid, 1, 3), c.cell);
        EXPECT_EQ(e.editor->text(), c.cell);
        // Nothing is left to commit: the next action goes on with what the cell shows.
        EXPECT_TRUE(e.editor->commitPending());
        EXPECT_EQ(committed, QStringList{c.typed});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the focus to a button, ") + c.typed);
        e.editor->setFocus();
        e.editor->selectAll();
        testsupport::type(e.editor, c.typed);
        save->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(e.editor->hasFocus(), c.stops);
        EXPECT_EQ(save->hasFocus(), !c.stops);
        EXPECT_EQ(cell(e.grid, 1, 3), c.cell);
        EXPECT_EQ(std::make_pair(e.grid->Row(), e.grid->Col()), std::make_pair(1, 3));
        EXPECT_TRUE(e.editor->isVisible());
    }
}

namespace {

// The program's own dialogs service with a user at the mouse: each message box really opens, modal over
// the window, and the user does `meanwhile` (lets go of the mouse, say) before closing it with Enter; the
// window under it is then active again, as the window manager makes it. The tests' scripted service
// answers without a modal box, so the window would keep the mouse press that the box makes it forget.
class UserAtTheMessage : public ui::QtDialogService {
  public:
    UserAtTheMessage() : previous_(ui::setDialogService(this)) {}
    ~UserAtTheMessage() override { ui::setDialogService(previous_); }
    UserAtTheMessage(const UserAtTheMessage&) = delete;
    UserAtTheMessage& operator=(const UserAtTheMessage&) = delete;

    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        prompts << prompt;
        QWidget* under = QApplication::activeWindow();
        QTimer::singleShot(0, [this] {
            if (meanwhile)
                meanwhile();
            QWidget* box = QApplication::activeModalWidget();
            EXPECT_NE(box, nullptr);
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
        });
        const int answer = QtDialogService::msgBox(prompt, buttons, title);
        if (under)
            under->activateWindow();
        return answer;
    }

    std::function<void()> meanwhile;
    QStringList prompts;

  private:
    ui::DialogService* previous_;
};

} // namespace

// The mouse pressed on a control takes the focus from the editor before the control sees the press, and
// the editor's step shows its refusal then, in a modal message. The click is spent on the refusal: the
// message shows once, the control neither stays pressed (the message took the release) nor acts (the
// mouse let go only after the message was closed), the user stays on the refused cell, and the next
// click acts once. A click on another cell of the grid moves there after the message, as an arrow would.
// Driven through the window system, as the mouse is.
TEST(CellEditor, AClickThatBroughtARefusalIsSpentOnIt) {
    enum class Target { PushButton, CheckBox, AnotherCell };
    struct Case {
        const char* name;
        Target target;
        bool releasedDuringMessage;
    };
    const Case cases[] = {
        {"a button, let go while the message shows", Target::PushButton, true},
        {"a button, let go after the message", Target::PushButton, false},
        {"a check box, let go while the message shows", Target::CheckBox, true},
        {"a check box, let go after the message", Target::CheckBox, false},
        {"another cell, let go while the message shows", Target::AnotherCell, true},
        {"another cell, let go after the message", Target::AnotherCell, false},
    };
    const QString refusal = "Not more than 5.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry e;
        UserAtTheMessage user;
        QAbstractButton* control = nullptr;
        if (c.target == Target::CheckBox)
            control = new QCheckBox("S&tat", &e.window);
        else
            control = new QPushButton("&Save", &e.window);
        // Its own size: a check box takes clicks on its box and text only.
        control->setGeometry(QRect(QPoint(10, 272), control->sizeHint()));
        control->show();
        int clicks = 0;
        QObject::connect(control, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        e.editor->onLeaveCell = [&] {
            if (e.editor->text().toInt() <= 5)
                return true;
            ui::MsgBox(refusal, ui::vbExclamation);
            e.editor->setText("1");
            return false;
        };
        e.grid->setTextMatrix(1, 1, "1001");
        e.grid->setCol(3);
        testsupport::type(e.editor, "9");
        ASSERT_TRUE(e.editor->hasFocus());

        QWindow* window = e.window.windowHandle();
        // Cell (1, 1) is the view's first: the fixed row and column are its titles.
        const QRect code = e.grid->visualRect(e.grid->model()->index(0, 0));
        const QPoint at = c.target == Target::AnotherCell
                              ? e.grid->viewport()->mapTo(&e.window, code.center())
                              : control->mapTo(&e.window, control->rect().center());
        if (c.releasedDuringMessage)
            user.meanwhile = [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, at); };
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        if (!c.releasedDuringMessage)
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        user.meanwhile = nullptr;

        EXPECT_EQ(user.prompts, QStringList{refusal});
        EXPECT_EQ(cell(e.grid, 1, 3), "1");
        if (c.target == Target::AnotherCell) {
            EXPECT_EQ(std::make_pair(e.grid->Row(), e.grid->Col()), std::make_pair(1, 1));
            EXPECT_EQ(e.editor->text(), "1001");
            EXPECT_TRUE(e.editor->hasFocus());
            continue;
        }
        EXPECT_FALSE(control->isDown());
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(control->isChecked());
        EXPECT_TRUE(e.editor->hasFocus());
        EXPECT_EQ(std::make_pair(e.grid->Row(), e.grid->Col()), std::make_pair(1, 3));

        // Nothing is left to commit: the next click acts, once.
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(control->isDown());
        EXPECT_EQ(control->isChecked(), c.target == Target::CheckBox);
        EXPECT_TRUE(control->hasFocus());
        EXPECT_EQ(user.prompts.size(), 1);
    }
}

TEST(CellEditor, TheWindowHearsOnceWhenTheEditorArrives) {
    Entry e;
    auto* other = new QLineEdit(&e.window);
    other->show();
    QList<int> arrivals;
    e.editor->onGotFocus = [&] { arrivals << e.grid->Col(); };
    // Hidden, the focus goes to the grid, whose GotFocus brings the editor back: an arrival.
    e.editor->hideEditor();
    EXPECT_TRUE(e.editor->isVisible());
    e.grid->setCol(3); // moving while it holds the focus is not a new arrival
    EXPECT_EQ(arrivals, QList<int>{1});
    other->setFocus();
    e.grid->setCol(4);
    EXPECT_EQ(arrivals, (QList<int>{1, 4}));
    EXPECT_TRUE(e.editor->hasFocus());
}

// Rows 1001, 1002, 1003 and X1, the current row removed twice as a window's Delete removes it: each time
// the row that took the removed row's place is current (the one above when the last row went), the
// editor lies over it with its text, and the removal raises no cell event.
TEST(CellEditor, TheCurrentRowRemovedTwiceTakesTheRowsChosen) {
    struct Case {
        const char* what;
        int row;
        QStringList afterFirst, afterSecond; // the codes left
        int currentAfterFirst, currentAfterSecond;
    };
    const Case cases[] = {
        {"the first row", 1, {"1002", "1003", "X1"}, {"1003", "X1"}, 1, 1},
        {"a middle row", 2, {"1001", "1003", "X1"}, {"1001", "X1"}, 2, 2},
        {"the last row", 4, {"1001", "1002", "1003"}, {"1001", "1002"}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entry e;
        e.grid->setRows(5);
        const QStringList codes{"1001", "1002", "1003", "X1"};
        for (int r = 1; r <= 4; ++r)
            e.grid->setTextMatrix(r, 1, codes[r - 1]);
        e.grid->setCol(3);
        testsupport::clickCell(e.grid, c.row, 1);
        ASSERT_EQ(e.editor->text(), codes[c.row - 1]);
        int cellEvents = 0;
        for (auto event : {&FlexGrid::EnterCell, &FlexGrid::LeaveCell, &FlexGrid::RowColChange})
            QObject::connect(e.grid, event, e.grid, [&cellEvents] { ++cellEvents; });
        const auto codesLeft = [&e] {
            QStringList left;
            for (int r = 1; r < e.grid->Rows(); ++r)
                left << cell(e.grid, r, 1);
            return left;
        };

        e.grid->RemoveItem(e.grid->Row());
        EXPECT_EQ(codesLeft(), c.afterFirst);
        EXPECT_EQ(e.grid->Row(), c.currentAfterFirst);
        EXPECT_EQ(e.grid->Col(), 1);
        EXPECT_EQ(e.editor->text(), cell(e.grid, e.grid->Row(), 1));
        EXPECT_EQ(e.editor->geometry(), e.cellInWindow());

        e.grid->RemoveItem(e.grid->Row());
        EXPECT_EQ(codesLeft(), c.afterSecond);
        EXPECT_EQ(e.grid->Row(), c.currentAfterSecond);
        EXPECT_EQ(e.editor->text(), cell(e.grid, e.grid->Row(), 1));
        EXPECT_EQ(e.editor->geometry(), e.cellInWindow());
        EXPECT_EQ(cellEvents, 0);

        // What is typed next goes into the row the editor shows.
        e.editor->selectAll();
        testsupport::type(e.editor, "77");
        QStringList typed = c.afterSecond;
        typed[c.currentAfterSecond - 1] = "77";
        EXPECT_EQ(codesLeft(), typed);
    }
}
