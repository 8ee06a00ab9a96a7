/*
 * Plays the user at the program's dialogs during a test. Answers, input texts and modal callbacks
 * wait in three queues and are taken from the front as dialogs come; what was shown is appended to
 * one list for the test to read. A question, input box or window that finds its queue empty
 * reports a test failure but still returns, so the code under test runs on. Entries left over are
 * reported by the destructor, after the previous service is back in place.
 */
#include "ScriptedDialogs.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char* answerName(int a) {
    switch (a) {
    case ui::vbOK:
        return "OK";
    case ui::vbCancel:
        return "Cancel";
    case ui::vbAbort:
        return "Abort";
    case ui::vbRetry:
        return "Retry";
    case ui::vbIgnore:
        return "Ignore";
    case ui::vbYes:
        return "Yes";
    case ui::vbNo:
        return "No";
    }
    return "?";
}

} // namespace

ScriptedDialogs::ScriptedDialogs() {
    previous_ = ui::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    ui::setDialogService(previous_);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted answer(s) left unused; the first is "
                      << answerName(answers_.front());
    if (!inputs_.empty())
        ADD_FAILURE() << inputs_.size() << " scripted input(s) left unused; the first is \""
                      << inputs_.front().toStdString() << "\"";
    if (!modals_.empty())
        ADD_FAILURE() << modals_.size() << " scripted modal window(s) never shown";
}

ScriptedDialogs& ScriptedDialogs::answer(int a) {
    answers_.push_back(a);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text) {
    inputs_.push_back(text);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::onModal(std::function<void(QWidget*)> drive) {
    modals_.push_back(std::move(drive));
    return *this;
}

QStringList ScriptedDialogs::prompts() const {
    QStringList out;
    for (const auto& m : messages_)
        if (m.kind != Kind::Modal)
            out << m.prompt;
    return out;
}

const ScriptedDialogs::Message& ScriptedDialogs::last() const {
    static const Message none;
    if (messages_.empty()) {
        ADD_FAILURE() << "no message was shown";
        return none;
    }
    return messages_.back();
}

int ScriptedDialogs::msgBox(const QString& prompt, int buttons, const QString& title) {
    Message m;
    m.prompt = prompt;
    m.buttons = ui::buttonsOf(buttons);
    m.icon = ui::iconOf(buttons);
    m.defaultButton = ui::defaultButtonOf(buttons);
    m.title = title;
    const QList<int> possible = ui::answersOf(buttons);
    if (possible.size() == 1) {
        m.answer = ui::vbOK;
    } else if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: \"" << prompt.toStdString() << "\"";
        m.answer = possible.contains(ui::vbCancel) ? ui::vbCancel
                   : possible.contains(ui::vbNo)   ? ui::vbNo
                                                   : possible.first();
    } else {
        m.answer = answers_.front();
        answers_.pop_front();
        // An answer that the box has no button for fails the test, yet it is used up and returned,
        // so the answers queued after it keep their places.
        if (!possible.contains(m.answer))
            ADD_FAILURE() << "scripted answer " << answerName(m.answer) << " is not a button of \""
                          << prompt.toStdString() << "\"";
    }
    messages_.push_back(m);
    return m.answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    Message m;
    m.kind = Kind::Input;
    m.prompt = prompt;
    m.title = title;
    m.buttons = ui::vbOKCancel;
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: \"" << prompt.toStdString() << "\"";
    } else {
        m.input = inputs_.front();
        inputs_.pop_front();
    }
    // The caller gets the text alone, so an empty text counts as Cancel. The default text is not
    // used: a test that wants it has to queue it.
    m.answer = m.input.isEmpty() ? ui::vbCancel : ui::vbOK;
    messages_.push_back(m);
    return m.input;
}

int ScriptedDialogs::showModal(QWidget* window, QWidget* owner) {
    Message m;
    m.kind = Kind::Modal;
    m.prompt = window ? window->windowTitle() : QString();
    // Recorded before the callback runs, so dialogs opened from within the callback come after
    // this window in the list.
    messages_.push_back(m);
    if (!window)
        return 0;
    if (modals_.empty()) {
        ADD_FAILURE() << "unexpected modal window: \"" << m.prompt.toStdString() << "\" ("
                      << window->metaObject()->className() << ")";
        window->hide();
        return 0;
    }
    auto drive = std::move(modals_.front());
    // Taken off the queue before it runs: a callback that makes another window open then finds the
    // next entry, not itself.
    modals_.pop_front();
    // The callback may close and delete the window; the QPointer then turns null and the hide is
    // skipped.
    QPointer<QWidget> alive(window);
    window->show();
    drive(window);
    if (alive && alive->isVisible())
        alive->hide();
    return 0;
}

} // namespace testsupport
