/*
 * Checks the two implementations behind the dialog calls. The scripted one installs itself as the
 * current service for as long as it lives, so MsgBox, InputBox and showModal reach it, are
 * recorded in order and get queued answers, and a mismatch becomes a test failure. The Qt one is
 * called directly and opens real modal windows whose calls block. Those tests therefore arm a
 * polling timer first, which acts on the window from inside its event loop, while a second timer
 * counts ticks to show that timers still fire.
 */
#include "platform/ui/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

using testsupport::ScriptedDialogs;

namespace {

// Stands in for the user of a real modal window: once the window is up and the ticker has fired a few
// times meanwhile (or after five seconds, when the test then fails on the count), acts on it.
void whenModal(const int& ticks, std::function<void(QWidget*)> act) {
    // Each call makes its own timer, which lives until its act has run, since this function
    // returns before the window opens.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The count is captured by reference, so the caller's variable must outlive the poll; the
    // clock is shared because the lambda runs long after this function has returned.
    QObject::connect(poll, &QTimer::timeout, [poll, &ticks, act, started] {
        QWidget* w = QApplication::activeModalWidget();
        // With no modal window up the poll just goes on. The five second limit lets a window close
        // even when its ticks never come.
        if (!w || (ticks < 5 && started->elapsed() < 5000))
            return;
        // Stopped before acting, so that an event loop run by the act cannot start it a second
        // time. Deletion is deferred because this lambda runs from the timer's own signal.
        poll->stop();
        poll->deleteLater();
        // The act may destroy the window, so it is looked at again only through a guarded pointer.
        QPointer<QWidget> alive(w);
        act(w);
        if (alive && alive->isVisible()) { // the act failed: never leave the test waiting
            // An ASSERT that fails inside an act leaves only that lambda, with the dialog still
            // open; rejecting it ends the blocking call.
            if (auto* d = qobject_cast<QDialog*>(alive.data()))
                d->reject();
            else
                alive->hide();
        }
    });
    poll->start(10);
}

} // namespace

TEST(ScriptedDialogs, RecordsEveryMessageAndAnswersFromTheScript) {
    ScriptedDialogs dialogs;
    // The queued No must wait for the question: "Saved." has only an OK button and uses up no
    // answer.
    dialogs.answer(ui::vbNo).answerInput("42");
    ui::MsgBox("Saved.");
    // Buttons, icon and default button travel in one sum; the record below splits it back into its
    // three parts.
    const int a =
        ui::MsgBox("Delete the row?", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "Message");
    const QString text = ui::InputBox("How many?", "Quantity", "1");
    ui::MsgBox("Item does not exists.", ui::vbCritical, "Notification");

    EXPECT_EQ(a, ui::vbNo);
    EXPECT_EQ(text, "42");
    EXPECT_EQ(dialogs.prompts(),
              (QStringList{"Saved.", "Delete the row?", "How many?", "Item does not exists."}));
    const auto& m = dialogs.messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(m[0].icon, 0);
    EXPECT_EQ(m[0].title, ""); // no title of its own
    EXPECT_EQ(m[1].buttons, ui::vbYesNo);
    EXPECT_EQ(m[1].icon, ui::vbQuestion);
    EXPECT_EQ(m[1].defaultButton, ui::vbDefaultButton2);
    EXPECT_EQ(m[1].title, "Message");
    EXPECT_EQ(m[2].kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(m[2].title, "Quantity");
    EXPECT_EQ(m[3].icon, ui::vbCritical);
    EXPECT_EQ(m[3].title, "Notification");
}

TEST(ScriptedDialogs, AnUnexpectedQuestionFailsTheTestAndAnswersCancelOrNo) {
    struct Case {
        int buttons;
        int answer;
    };
    for (const Case c : {Case{ui::vbYesNo, ui::vbNo}, Case{ui::vbOKCancel, ui::vbCancel},
                         Case{ui::vbYesNoCancel, ui::vbCancel}}) {
        int got = 0;
        // The macro wants exactly one failure with this text. The service is created inside the
        // statement, so that whatever its destruction reports is counted too.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedDialogs dialogs;
                got = ui::MsgBox("Proceed?", c.buttons + ui::vbQuestion);
            },
            "unexpected question: \"Proceed?\"");
        // The answer is Cancel where the box has that button, and No for a plain Yes/No box.
        EXPECT_EQ(got, c.answer);
    }
    // Starts non-empty, so that the empty result below must come from the call.
    QString input = "x";
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            input = ui::InputBox("Password?");
        },
        "unexpected input box: \"Password?\"");
    EXPECT_EQ(input, "");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            QWidget w;
            w.setWindowTitle("Remarks");
            ui::showModal(&w);
            EXPECT_FALSE(w.isVisible());
        },
        "unexpected modal window: \"Remarks\"");
}

TEST(ScriptedDialogs, UnusedOrWrongAnswersFailTheTest) {
    // Nothing asks a question here: the failure comes when the service goes out of scope with its
    // answer still queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.answer(ui::vbYes);
        },
        "left unused");
    // Yes is not among OK and Cancel. The wrong answer still counts as used, as a second failure
    // for a leftover would break the expected single one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.answer(ui::vbYes);
            ui::MsgBox("Print?", ui::vbOKCancel);
        },
        "is not a button of \"Print?\"");
}

TEST(ScriptedDialogs, DrivesAModalWindowAndRestoresThePreviousService) {
    ui::DialogService* before = &ui::dialogService();
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(&ui::dialogService(), &dialogs);
        QWidget w;
        w.setWindowTitle("Remarks");
        auto* ok = new QPushButton("OK", &w);
        QObject::connect(ok, &QPushButton::clicked, &w, &QWidget::hide);
        bool seenVisible = false;
        dialogs.onModal([&](QWidget* shown) {
            seenVisible = shown->isVisible();
            ok->click();
        });
        ui::showModal(&w);
        EXPECT_TRUE(seenVisible);
        EXPECT_FALSE(w.isVisible());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ScriptedDialogs::Kind::Modal);
        EXPECT_EQ(dialogs.last().prompt, "Remarks");
        // A window that the callback leaves open is hidden, so that the test goes on.
        dialogs.onModal([](QWidget*) {});
        ui::showModal(&w);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(&ui::dialogService(), before);
}

// The program's service shows real dialogs; a timer stands in for the user. Timers keep firing while a
// modal window or a message box is open.
TEST(QtDialogService, ShowsMessageBoxesAndKeepsTimersRunning) {
    ui::QtDialogService qt;
    QApplication::setApplicationDisplayName("Generic Charging");
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        Qt::TextFormat format = Qt::AutoText;
    } seen;
    // Armed before the call below, which does not return until the box is closed.
    whenModal(ticks, [&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        for (auto* b : box->buttons())
            seen.buttons << b->text();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::No)->click();
    });
    // The tags must stay as literal text and the CR LF must become one line feed. Among Yes, No
    // and Cancel the second button, No, is the default.
    const int a = qt.msgBox("<b>Cruz</b>, are you sure?\r\nReally?",
                            ui::vbYesNoCancel + ui::vbExclamation + ui::vbDefaultButton2, "");
    EXPECT_EQ(a, ui::vbNo);
    EXPECT_EQ(seen.title, "Generic Charging"); // an empty title shows the program's title
    EXPECT_EQ(seen.text, "<b>Cruz</b>, are you sure?\nReally?");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons.size(), 3);
    // The button's text may carry a mnemonic ampersand, which is dropped before comparing.
    EXPECT_EQ(seen.defaultButton.remove('&'), "No");
    EXPECT_GE(ticks, 5);

    // A modal window runs until it hides; the timer goes on meanwhile.
    ticks = 0;
    // The count was just set back to zero, so five new ticks must come while this window is open.
    QWidget w;
    whenModal(ticks, [&](QWidget*) { w.hide(); });
    qt.showModal(&w, nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_GE(ticks, 5);

    // Cancel on an input box gives "".
    whenModal(ticks, [&](QWidget* shown) {
        // The count is not reset for the input boxes: it is already past five, so the act runs at
        // the first poll that finds the box.
        auto* d = qobject_cast<QInputDialog*>(shown);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Quantity");
        EXPECT_EQ(d->textValue(), "1");
        d->reject();
    });
    EXPECT_EQ(qt.inputBox("How many?", "Quantity", "1"), "");
    whenModal(ticks, [&](QWidget* shown) {
        auto* d = qobject_cast<QInputDialog*>(shown);
        ASSERT_NE(d, nullptr);
        d->setTextValue("7");
        d->accept();
    });
    EXPECT_EQ(qt.inputBox("How many?", "Quantity", "1"), "7");
}

// A preview opens maximised over the window that asked for it: it keeps the whole screen, where a
// window of its own size is centred over its owner.
TEST(QtDialogService, AMaximisedModalWindowKeepsTheScreenOverItsOwner) {
    ui::QtDialogService qt;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    QWidget owner;
    // Placed away from the screen's corner so the two outcomes differ: centred over this owner, a
    // 200 by 100 window would start near (400, 300).
    owner.setGeometry(300, 200, 400, 300);
    owner.show();
    QWidget preview;
    preview.resize(200, 100);
    preview.setWindowState(Qt::WindowMaximized);
    QRect seen;
    bool maximised = false;
    // State and frame are read while the window is still up, before hiding it ends the modal call.
    whenModal(ticks, [&](QWidget* shown) {
        maximised = shown->isMaximized();
        seen = shown->frameGeometry();
        shown->hide();
    });
    qt.showModal(&preview, &owner);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(seen.topLeft(), preview.screen()->availableGeometry().topLeft());
}
