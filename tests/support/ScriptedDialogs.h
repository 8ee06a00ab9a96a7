#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// The dialogs service of the tests: records every message box, input box and modal window, answers
// them from a script, and never blocks. It is in use while it lives and puts the previous service back
// when it goes.
//
//   testsupport::ScriptedDialogs dialogs;
//   dialogs.answer(ui::vbYes);                       // the next question is answered Yes
//   dialogs.onModal([](QWidget* w) { ... });          // the next modal window is driven by this
//   ...
//   EXPECT_EQ(dialogs.prompts(), QStringList{"Saved."});
//
// A plain message (OK only) needs no answer. A question (more than an OK button), an input box or a
// modal window that the script has no answer for fails the test, naming it, and is answered Cancel
// (No where there is no Cancel, "" for an input box). Answers left unused when the service goes fail
// the test too.
class ScriptedDialogs : public ui::DialogService {
  public:
    enum class Kind { Message, Input, Modal };
    struct Message {
        Kind kind = Kind::Message;
        QString prompt;  // for a modal window: its title
        int buttons = 0; // ui::vbOKOnly ... ui::vbRetryCancel
        int icon = 0;    // 0, ui::vbCritical, vbQuestion, vbExclamation, vbInformation
        int defaultButton = 0;
        QString title;  // as given: empty means the program's title
        int answer = 0; // what the script answered (ui::vbOK ...)
        QString input;  // what an input box answered
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queues the answer of the next question (a message box with more than an OK button).
    ScriptedDialogs& answer(int answer);
    // Queues the text that the next input box returns ("" is what Cancel gives).
    ScriptedDialogs& answerInput(const QString& text);
    // Queues what happens to the next window shown modally: the callback acts on it (clicks, types);
    // a window still shown afterwards is hidden.
    ScriptedDialogs& onModal(std::function<void(QWidget*)> drive);

    const std::vector<Message>& messages() const { return messages_; }
    // Prompts of the message boxes and input boxes shown, in order.
    QStringList prompts() const;
    const Message& last() const;
    void clear() { messages_.clear(); }

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int showModal(QWidget* window, QWidget* owner) override;

  private:
    std::vector<Message> messages_;
    std::deque<int> answers_;
    std::deque<QString> inputs_;
    std::deque<std::function<void(QWidget*)>> modals_;
    ui::DialogService* previous_ = nullptr;
};

} // namespace testsupport
