#include "platform/ui/Keys.h"
#include "support/Drive.h"

#include <QKeyEvent>
#include <QLineEdit>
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
