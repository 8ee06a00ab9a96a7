#include "platform/ui/Keys.h"
#include "platform/ui/DatePicker.h"
#include "support/Drive.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::type;

TEST(Keys, FiltersChangeOrDropTypedKeys) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> setUp;
        QString typed;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"upper-case", [](QLineEdit* e) { ui::upperCase(e); }, "lb-x1", "LB-X1"},
        {"upper-case, every letter of the code page", [](QLineEdit* e) { ui::upperCase(e); },
         "pe\u00f1a caf\u00e9 \u00df\u00b5", "PE\u00d1A CAF\u00c9 \u00df\u00b5"},
        {"digits only, Backspace passes", [](QLineEdit* e) { ui::digitsOnly(e); }, "1a2 .3\b4", "124"},
        {"apostrophe to back-quote",
         [](QLineEdit* e) {
             ui::onKeyPress(e, [](int& k) {
                 if (k == '\'')
                     k = '`';
             });
         },
         "o'neil", "o`neil"},
        {"handlers chain in order",
         [](QLineEdit* e) {
             ui::onKeyPress(e, [](int& k) {
                 if (k == 'x')
                     k = 'y';
             });
             ui::upperCase(e);
         },
         "xa", "YA"},
        {"no handler", [](QLineEdit*) {}, "aB1", "aB1"},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* e = new QLineEdit(&window);
        c.setUp(e);
        type(e, c.typed);
        EXPECT_EQ(e->text(), c.expected) << c.name;
    }
}

TEST(Keys, KeyDownGivesTheOriginalKeyCodes) {
    QLineEdit e;
    QList<int> codes;
    QList<int> shifts;
    ui::onKeyDown(&e, [&](int& code, int shift) {
        codes << code;
        shifts << shift;
        if (code == ui::vbKeyDelete)
            code = 0; // stops the key
    });
    e.setText("abc");
    e.setCursorPosition(0);
    testsupport::pressKey(&e, Qt::Key_Return);
    testsupport::pressKey(&e, Qt::Key_Escape);
    testsupport::pressKey(&e, Qt::Key_F3);
    testsupport::pressKey(&e, Qt::Key_Up);
    testsupport::pressKey(&e, Qt::Key_Delete);
    testsupport::pressKey(&e, 'A', Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(codes, (QList<int>{13, 27, 114, 38, 46, 65}));
    EXPECT_EQ(shifts.last(), ui::vbShiftMask | ui::vbCtrlMask);
    EXPECT_EQ(e.text(), "abc"); // Delete was stopped
}

TEST(Keys, EachKeyGivesItsCodeAndCharacter) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code;
        int ascii;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 27},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 8},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", 9, 0},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 46, 0},
        {Qt::Key_Space, Qt::NoModifier, " ", 32, 32},
        {Qt::Key_Home, Qt::NoModifier, "", 36, 0},
        {Qt::Key_Down, Qt::NoModifier, "", 40, 0},
        {Qt::Key_Insert, Qt::NoModifier, "", 45, 0},
        {Qt::Key_Control, Qt::ControlModifier, "", 17, 0},
        {Qt::Key_Alt, Qt::AltModifier, "", 18, 0},
        {Qt::Key_F1, Qt::NoModifier, "", 112, 0},
        {Qt::Key_F12, Qt::NoModifier, "", 123, 0},
        {Qt::Key_7, Qt::NoModifier, "7", 55, 55},
        {Qt::Key_7, Qt::KeypadModifier, "7", 103, 55},
        {Qt::Key_A, Qt::NoModifier, "a", 65, 97},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 65},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 65, 1},
        // Punctuation gives the code of its key, never that of an arrow, Home, End or Delete.
        {Qt::Key_Minus, Qt::NoModifier, "-", 189, 45},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", 109, 45},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, 46},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", 222, 39},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 222, 34},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, "(", 57, 40},
        {Qt::Key_Percent, Qt::ShiftModifier, "%", 53, 37},
        {Qt::Key_BraceLeft, Qt::ShiftModifier, "{", 219, 123},
        {Qt::Key_Eacute, Qt::NoModifier, "\u00e9", 0, 0xe9},
        {Qt::Key_CapsLock, Qt::NoModifier, "", 0, 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(ui::keyCodeOf(&e), c.code) << "key " << c.key;
        EXPECT_EQ(ui::keyAsciiOf(&e), c.ascii) << "key " << c.key;
    }
}

TEST(Keys, ATextBoxWithKeyDownStepsTakesEveryPrintableCharacterWhole) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    // Steps of the kind the windows have: the navigation keys act, the rest pass.
    QList<int> acted;
    ui::onKeyDown(box, [&](int& code, int) {
        switch (code) {
        case ui::vbKeyPageUp: case ui::vbKeyPageDown: case ui::vbKeyEnd: case ui::vbKeyHome:
        case ui::vbKeyLeft: case ui::vbKeyUp: case ui::vbKeyRight: case ui::vbKeyDown:
        case ui::vbKeyInsert: case ui::vbKeyDelete: case ui::vbKeyF12:
            acted << code;
            box->clear();
            code = 0;
            break;
        default:
            break;
        }
    });
    const QStringList faults =
        testsupport::typedNotWhole(box, [box] { box->clear(); }, [](const QString& t) { return t; });
    EXPECT_EQ(faults, QStringList{});
    EXPECT_EQ(acted, QList<int>{});
    testsupport::pressKey(box, ui::vbKeyDown);
    EXPECT_EQ(acted, QList<int>{ui::vbKeyDown});
}

TEST(Keys, AMaximumLengthLimitsTypingAndPastingNeverTheProgramsText) {
    struct Case {
        const char* name;
        QString set;       // what the program puts in the box
        QString selection; // selected before typing: "all", or none
        QString typed;     // keys typed ("\b" Backspace), or "paste:TEXT"
        QString shown;
    };
    const std::vector<Case> cases = {
        {"the program's text stays whole", "HENDERSON-WILLIAMSON", "", "", "HENDERSON-WILLIAMSON"},
        {"typing stops at the limit", "", "", "ABCDEFG", "ABCDE"},
        {"a text over the limit takes no more typing", "ABCDEFG", "", "H", "ABCDEFG"},
        {"but Backspace shortens it", "ABCDEFG", "", "\b\b\b\bX", "ABCX"},
        {"a selection typed over is replaced", "ABCDEFG", "all", "XY", "XY"},
        {"a paste keeps what fits", "AB", "", "paste:123456", "AB123"},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* box = new QLineEdit(&window);
        ui::setMaxLength(box, 5);
        box->setText(c.set);
        box->end(false);
        if (c.selection == "all")
            box->selectAll();
        if (c.typed.startsWith("paste:"))
            box->insert(c.typed.mid(6)); // as a paste inserts
        else
            type(box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.name;
    }
    // A limit changed as the cell editor changes it from column to column.
    QLineEdit box;
    ui::setMaxLength(&box, 5);
    EXPECT_EQ(ui::maxLength(&box), 5);
    ui::setMaxLength(&box, 0); // no limit
    type(&box, "ABCDEFG");
    EXPECT_EQ(box.text(), "ABCDEFG");
    ui::setMaxLength(&box, 3);
    box.clear();
    box.insert("123456");
    EXPECT_EQ(box.text(), "123");
}

namespace {

// A box with a maximum length of 5, the last text its change signal carried, and the ways a user pastes.
struct LimitedBox {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QString signalled;
    LimitedBox() {
        ui::setMaxLength(box, 5);
        QObject::connect(box, &QLineEdit::textChanged, box, [this](const QString& t) { signalled = t; });
    }
    // Dropped at the box's end, dragged with Shift (a move) or without (a copy).
    void dropAtEnd(const QString& text, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMimeData data;
        data.setText(text);
        const QPointF end(box->width() - 1, box->height() / 2.0);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(end.toPoint(), actions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(end.toPoint(), actions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(end, actions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(box, &drop);
        dropped = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction dropped = Qt::IgnoreAction;
};

enum class PasteBy { CtrlV, ShiftInsert, MenuPaste, InputMethod };

// Opens the box's context menu (as the menu key does) and chooses its Paste.
void pasteFromContextMenu(QLineEdit* box) {
    const QPoint middle = box->rect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, middle, box->mapToGlobal(middle));
    QApplication::sendEvent(box, &menuKey);
    QMenu* menu = nullptr;
    for (QMenu* m : box->findChildren<QMenu*>())
        if (m->isVisible())
            menu = m;
    ASSERT_TRUE(menu) << "no context menu";
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith("&Paste"))
            paste = a;
    ASSERT_TRUE(paste) << "no Paste in the context menu";
    paste->trigger();
    menu->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void paste(LimitedBox& b, PasteBy way, const QString& text) {
    QApplication::clipboard()->setText(text);
    switch (way) {
    case PasteBy::CtrlV: testsupport::pressKey(b.box, 'V', Qt::ControlModifier); break;
    case PasteBy::ShiftInsert: testsupport::pressKey(b.box, ui::vbKeyInsert, Qt::ShiftModifier); break;
    case PasteBy::MenuPaste: pasteFromContextMenu(b.box); break;
    case PasteBy::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(b.box, &commit);
        break;
    }
    }
}

} // namespace

// However many pastes came before, each keeps only what fits, never half a character, and the box's last
// change signal carries what it shows; the program's own text is never cut.
TEST(Keys, EveryPasteIsCutToFitTheLimit) {
    struct Step {
        enum { Set, Paste, Type, Select } what;
        QString text;
        int from = 0, length = 0; // Select
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString shown;
    };
    const QString smile = QStringLiteral("\U0001F600"); // two code units
    const std::vector<Case> cases = {
        {"a second and a third paste",
         {{Step::Paste, "ABCDEFGH"}, {Step::Paste, "XYZ"}, {Step::Paste, "Q"}},
         "ABCDE"},
        {"room made by Backspace takes the next paste's start",
         {{Step::Paste, "ABCDEFGH"}, {Step::Type, "\b\b"}, {Step::Paste, "XYZ"}}, "ABCXY"},
        {"into the middle", {{Step::Set, "AB"}, {Step::Select, "", 1, 0}, {Step::Paste, "1234"}}, "A123B"},
        {"over a selection", {{Step::Set, "ABCDE"}, {Step::Select, "", 1, 2}, {Step::Paste, "XYZ"}}, "AXYDE"},
        {"a full box takes nothing", {{Step::Set, "ABCDE"}, {Step::Paste, "X"}}, "ABCDE"},
        {"a two-unit character that does not fit is left out whole",
         {{Step::Set, "ABCD"}, {Step::Paste, smile + "Z"}},
         "ABCD"},
        {"a two-unit character that fits is kept whole",
         {{Step::Set, "ABC"}, {Step::Paste, smile + "Z"}},
         "ABC" + smile},
        {"an N with tilde counts as one", {{Step::Set, "ABCD"}, {Step::Paste, "\u00d1O"}}, "ABCD\u00d1"},
        {"a longer text of the program's is kept and takes no paste",
         {{Step::Set, "ABCDEFG"}, {Step::Paste, "X"}, {Step::Type, "\b\b\b"}, {Step::Paste, "XYZ"}}, "ABCDX"},
        {"the program's text after a cut paste is whole",
         {{Step::Paste, "ABCDEFGH"}, {Step::Set, "1234567"}, {Step::Paste, "X"}}, "1234567"},
    };
    for (const PasteBy way : {PasteBy::CtrlV, PasteBy::ShiftInsert, PasteBy::MenuPaste, PasteBy::InputMethod}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", paste " << static_cast<int>(way));
            LimitedBox b;
            for (const Step& step : c.steps) {
                const QString before = b.box->text();
                switch (step.what) {
                case Step::Set:
                    b.box->setText(step.text);
                    break;
                case Step::Paste:
                    paste(b, way, step.text);
                    if (b.box->text() != before) {
                        EXPECT_TRUE(b.box->isModified()); // the user's edit, cut or not
                    }
                    break;
                case Step::Type:
                    type(b.box, step.text);
                    break;
                case Step::Select:
                    b.box->setSelection(step.from, step.length);
                    break;
                }
                EXPECT_EQ(b.signalled, b.box->text());
            }
            EXPECT_EQ(b.box->text(), c.shown);
        }
    }
}

TEST(Keys, AKeyThatTypesACharacterOfTwoUnitsTypesItWholeOrNotAtAll) {
    LimitedBox b;
    const QString smile = QStringLiteral("\U0001F600");
    const auto typeSmile = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, smile);
        QApplication::sendEvent(b.box, &key);
    };
    b.box->setText("ABCD");
    typeSmile();
    EXPECT_EQ(b.box->text(), "ABCD");
    type(b.box, "\b");
    typeSmile();
    typeSmile();
    EXPECT_EQ(b.box->text(), "ABC" + smile);
}

TEST(Keys, UndoAndRedoOfACutPasteStayWithinTheLimit) {
    LimitedBox b;
    type(b.box, "AB");
    paste(b, PasteBy::CtrlV, "CDEFGH");
    EXPECT_EQ(b.box->text(), "ABCDE");
    testsupport::pressKey(b.box, 'Z', Qt::ControlModifier); // the paste, as cut, is one edit
    EXPECT_EQ(b.box->text(), "AB");
    b.box->redo();
    EXPECT_EQ(b.box->text(), "ABCDE");
    EXPECT_EQ(b.signalled, "ABCDE");
    b.box->selectAll();
    type(b.box, "\b");
    paste(b, PasteBy::CtrlV, "123456");
    EXPECT_EQ(b.box->text(), "12345");
    testsupport::pressKey(b.box, 'Z', Qt::ControlModifier);
    EXPECT_EQ(b.box->text(), ""); // the paste alone, then what was before it
    testsupport::pressKey(b.box, 'Z', Qt::ControlModifier);
    EXPECT_EQ(b.box->text(), "ABCDE");

    // A paste cut on its way in from elsewhere (the context menu): undo and redo never bring back more.
    b.box->clear();
    paste(b, PasteBy::MenuPaste, "123456789");
    b.box->undo();
    EXPECT_LE(b.box->text().size(), 5);
    b.box->redo();
    EXPECT_EQ(b.box->text(), "12345");
}

// However a paste cut to the limit came, Ctrl+Z takes it back alone and the typing before it stays
// undoable; redo brings back the paste as cut.
TEST(Keys, UndoTakesBackACutPasteWhicheverWayItCame) {
    const auto undo = [](LimitedBox& b) { testsupport::pressKey(b.box, 'Z', Qt::ControlModifier); };
    for (const PasteBy way : {PasteBy::CtrlV, PasteBy::ShiftInsert, PasteBy::MenuPaste, PasteBy::InputMethod}) {
        SCOPED_TRACE(testing::Message() << "paste " << static_cast<int>(way));
        {
            LimitedBox b;
            type(b.box, "AB");
            paste(b, way, "CDEFGH");
            EXPECT_EQ(b.box->text(), "ABCDE");
            EXPECT_TRUE(b.box->isModified());
            undo(b);
            EXPECT_EQ(b.box->text(), "AB");
            EXPECT_EQ(b.signalled, "AB");
            undo(b);
            EXPECT_EQ(b.box->text(), "");
            b.box->redo();
            b.box->redo();
            EXPECT_EQ(b.box->text(), "ABCDE");
            EXPECT_EQ(b.signalled, "ABCDE");
        }
        {
            // Over a selection: undo brings back what the paste replaced.
            LimitedBox b;
            type(b.box, "ABCDE");
            b.box->setSelection(1, 2);
            paste(b, way, "XYZ");
            EXPECT_EQ(b.box->text(), "AXYDE");
            undo(b);
            EXPECT_EQ(b.box->text(), "ABCDE");
            undo(b);
            EXPECT_EQ(b.box->text(), "");
        }
    }
}

// A drop is a paste; what did not fit stays where it was dragged from, as the drop copies.
TEST(Keys, ADropIsCutToFitAndCopied) {
    LimitedBox b;
    b.box->resize(200, 24);
    b.window.show();
    b.box->setText("AB");
    b.dropAtEnd("CDEFGH", Qt::ShiftModifier);
    EXPECT_EQ(b.box->text(), "ABCDE");
    EXPECT_EQ(b.signalled, "ABCDE");
    EXPECT_EQ(b.dropped, Qt::CopyAction);
    b.box->undo(); // the drop as cut, alone
    EXPECT_EQ(b.box->text(), "AB");
    b.box->redo();
    EXPECT_EQ(b.box->text(), "ABCDE");
    b.dropAtEnd("XYZ");
    EXPECT_EQ(b.box->text(), "ABCDE");
    b.box->setText("A");
    b.dropAtEnd("BC", Qt::ShiftModifier); // fits: moved as dragged
    EXPECT_EQ(b.box->text(), "ABC");
    EXPECT_EQ(b.dropped, Qt::MoveAction);
}

// Alt held with a letter or a digit types nothing into any box, with key handlers or without, where no
// access key takes it; KeyDown still sees the key and KeyPress sees no character. Ctrl+Alt, which some
// keyboards give for a key's third character, still types it.
TEST(Keys, AnAltCombinationTypesNothing) {
    ui::installAccessKeys(); // as the program's first window does
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<QString(QWidget*)> shown;
        QString typedAfter; // what plain typing of "ab" then shows
        bool handlers = false; // KeyDown and KeyPress handlers on the box
    };
    const auto lineText = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
    const std::vector<Case> cases = {
        {"a plain box", [](QWidget* p) { return new QLineEdit(p); }, lineText, "ab"},
        {"a box with key handlers",
         [](QWidget* p) {
             auto* box = new QLineEdit(p);
             ui::upperCase(box);
             return box;
         },
         lineText, "AB", true},
        {"a box of several lines", [](QWidget* p) { return new QTextEdit(p); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }, "ab"},
        {"a date box",
         [](QWidget* p) {
             auto* date = new ui::DatePicker(p);
             date->setDate(QDate(2026, 3, 7));
             return date;
         },
         [](QWidget* w) { return static_cast<ui::DatePicker*>(w)->text(); }, "03/07/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QWidget* box = c.make(&window);
        QList<int> pressed, down;
        if (c.handlers) {
            ui::onKeyDown(box, [&down](int& code, int shift) { down << code << shift; });
            ui::onKeyPress(box, [&pressed](int& ascii) { pressed << ascii; });
        }
        window.show();
        box->setFocus();
        const QString before = c.shown(box);
        testsupport::pressKey(box, 'E', Qt::AltModifier);
        testsupport::pressKey(box, '5', Qt::AltModifier);
        testsupport::pressKey(box, 'E', Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(c.shown(box), before);
        if (c.handlers) {
            EXPECT_EQ(pressed, QList<int>{});
            EXPECT_EQ(down,
                      (QList<int>{'E', ui::vbAltMask, '5', ui::vbAltMask, 'E', ui::vbAltMask | ui::vbShiftMask}));
        }
        type(box, "ab");
        EXPECT_EQ(c.shown(box), c.typedAfter);
    }

    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u20ac"));
    QApplication::sendEvent(box, &euro);
    EXPECT_EQ(box->text(), QStringLiteral("\u20ac"));
}

TEST(Keys, EnterMovesTheFocusLikeTab) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* third = new QLineEdit(&window);
    ui::enterMovesFocus(first);
    ui::enterMovesFocus(second);
    // The control's own handler sees Enter first and may keep the focus by dropping it.
    bool keep = true;
    ui::onKeyPress(second, [&](int& k) {
        if (k == ui::vbKeyReturn && keep)
            k = 0;
    });
    window.show();
    window.activateWindow();
    first->setFocus();
    testsupport::pressEnter(first);
    EXPECT_EQ(window.focusWidget(), second);
    testsupport::pressEnter(second);
    EXPECT_EQ(window.focusWidget(), second);
    keep = false;
    testsupport::pressEnter(second);
    EXPECT_EQ(window.focusWidget(), third);
}

TEST(Keys, DefaultAndCancelButtonsTakeEnterAndEsc) {
    QWidget window;
    auto* txt = new QLineEdit(&window);
    auto* memo = new QTextEdit(&window);
    auto* cmdSave = new QPushButton("&Save", &window);
    auto* cmdOther = new QPushButton("&Other", &window);
    auto* cmdExit = new QPushButton("E&xit", &window);
    ui::setDefault(cmdSave);
    ui::setCancel(cmdExit);
    QStringList clicked;
    for (auto* b : {cmdSave, cmdOther, cmdExit})
        QObject::connect(b, &QPushButton::clicked, [&clicked, b] { clicked << b->text(); });
    int enterSeenByBox = 0;
    ui::onKeyPress(txt, [&](int& k) {
        if (k == ui::vbKeyReturn)
            ++enterSeenByBox;
    });

    testsupport::pressEnter(txt);      // the default button
    testsupport::pressEsc(txt);        // the cancel button
    testsupport::pressEnter(cmdOther); // Enter on a button clicks that button
    testsupport::pressEnter(memo);     // a multi-line box keeps its Enter
    cmdSave->setEnabled(false);
    testsupport::pressEnter(txt); // a disabled default button does not take it; the box sees it
    EXPECT_EQ(clicked, (QStringList{"&Save", "E&xit", "&Other"}));
    EXPECT_EQ(enterSeenByBox, 1);
    EXPECT_EQ(memo->toPlainText(), "\n");
}

// In a window without a default button Enter presses the button with the focus all the same; a check
// box is not pressed by Enter.
TEST(Keys, EnterPressesTheButtonWithTheFocus) {
    ui::installAccessKeys(); // as the program's first window does
    QWidget window;
    auto* cmdClose = new QPushButton("&Close", &window);
    auto* tool = new QToolButton(&window);
    auto* tick = new QPushButton("&Tick", &window);
    tick->setCheckable(true);
    QStringList clicked;
    QObject::connect(cmdClose, &QPushButton::clicked, [&] { clicked << "close"; });
    QObject::connect(tool, &QToolButton::clicked, [&] { clicked << "tool"; });
    testsupport::pressEnter(cmdClose);
    testsupport::pressEnter(tool);
    testsupport::pressEnter(tick);
    cmdClose->setEnabled(false);
    testsupport::pressEnter(cmdClose);
    EXPECT_EQ(clicked, (QStringList{"close", "tool"}));
    EXPECT_FALSE(tick->isChecked());
}

TEST(Keys, TheWindowSeesKeysFirstWithKeyPreview) {
    QWidget window;
    auto* txt = new QLineEdit(&window);
    QStringList order;
    ui::setKeyPreview(&window);
    ui::onKeyPress(&window, [&](int& k) {
        order << "window";
        if (k == 'q')
            k = 0;
    });
    ui::onKeyPress(txt, [&](int&) { order << "box"; });
    type(txt, "aq");
    EXPECT_EQ(order, (QStringList{"window", "box", "window"}));
    EXPECT_EQ(txt->text(), "a");
}

TEST(Keys, AWindowOverTheFormKeepsItsOwnEnter) {
    QWidget form;
    auto* cmdSave = new QPushButton("&Save", &form);
    ui::setDefault(cmdSave);
    int saves = 0;
    QObject::connect(cmdSave, &QPushButton::clicked, [&] { ++saves; });
    // A box of its own over the form (as a message box or a drop-down list is).
    QWidget box(&form, Qt::Dialog);
    auto* answer = new QLineEdit(&box);
    int seen = 0;
    ui::onKeyPress(answer, [&](int& k) {
        if (k == ui::vbKeyReturn)
            ++seen;
    });
    testsupport::pressEnter(answer);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(seen, 1);
}
