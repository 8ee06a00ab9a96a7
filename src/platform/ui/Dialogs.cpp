/*
 * Shows message boxes, input boxes and modal windows through one replaceable service. The free
 * functions MsgBox, InputBox and showModal hold an EventsRun while they pass the call to the
 * service in force, which is the Qt one unless another was set. The error helpers turn an
 * exception into text and end in MsgBox, so they follow a replaced service too. For a window that
 * is not a QDialog, a local event loop makes the call wait until the window is hidden or
 * destroyed.
 */
#include "platform/ui/Dialogs.h"

#include "platform/error/Error.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {

// Null stands for the built-in Qt service. The pointer is not owned, so a service must outlive the
// time it is set.
DialogService* current = nullptr;

// Built on first use, so it does not depend on the order in which static objects are initialised.
QtDialogService& qtService() {
    static QtDialogService service;
    return service;
}

// Ends a modal loop when its window hides, closes or goes away.
class ModalWatch : public QObject {
  public:
    ModalWatch(QWidget* window, QEventLoop* loop) : loop_(loop) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) {
            auto* w = static_cast<QWidget*>(obj);
            // A close that the window refuses leaves it open; only a real hide ends the loop.
            if (e->type() == QEvent::Hide || !w->isVisible())
                loop_->quit();
        }
        // The event is only observed: the window still handles it.
        return false;
    }

  private:
    QEventLoop* loop_;
};

// Covers the seven codes that answersOf can list, so msgBox does not reach the NoButton below.
QMessageBox::StandardButton standardButton(int answer) {
    switch (answer) {
    case vbOK:
        return QMessageBox::Ok;
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

} // namespace

// The order matters: msgBox finds the default button by its position here and may fall back to the
// last entry.
QList<int> answersOf(int flags) {
    switch (buttonsOf(flags)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QString shownTitle(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

DialogService& dialogService() {
    return current ? *current : qtService();
}

// Returns the previous setting, null for the built-in one; passing that value back restores it.
DialogService* setDialogService(DialogService* service) {
    DialogService* before = current;
    current = service == &qtService() ? nullptr : service;
    return before;
}

int QtDialogService::msgBox(const QString& prompt, int buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(shownTitle(title));
    // Prompts are plain text (a name with "<" in it is not markup); line breaks may come as CR LF.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (iconOf(buttons)) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    const QList<int> answers = answersOf(buttons);
    QList<QPushButton*> shown;
    for (int a : answers)
        shown << box.addButton(standardButton(a));
    // Zero-based position of the default button: vbDefaultButton2 gives 1, the second button. A
    // position past the end, such as 2 with two buttons, falls back to the first.
    const int def = defaultButtonOf(buttons) / vbDefaultButton2;
    box.setDefaultButton(shown.value(def < shown.size() ? def : 0));
    // Esc answers as the window's close box would: Cancel where there is one, OK on a plain message.
    if (answers.contains(vbCancel))
        box.setEscapeButton(shown[answers.indexOf(vbCancel)]);
    else if (answers.size() == 1)
        box.setEscapeButton(shown[0]);
    // A short prompt makes a narrow box whose title bar cuts the title: widen it to the title, with room
    // for the title bar's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The factor leaves a quarter more than the measured text: a title 200 pixels wide asks
        // for 200 * 5 / 4 + 140 = 390.
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 5 / 4 + 140;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    box.exec();
    // -1 when the box ended without one of these buttons; the answer is then Cancel if offered,
    // else the last one, such as No for Yes and No.
    const int i = shown.indexOf(box.clickedButton());
    if (i >= 0)
        return answers[i];
    return answers.contains(vbCancel) ? vbCancel : answers.last();
}

QString QtDialogService::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog d(QApplication::activeWindow());
    d.setWindowTitle(shownTitle(title));
    d.setInputMode(QInputDialog::TextInput);
    d.setLabelText(QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    for (QLabel* l : d.findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
    d.setTextValue(defaultText);
    // Cancel gives a null string, which isEmpty() does not tell apart from OK on an empty box.
    return d.exec() == QDialog::Accepted ? d.textValue() : QString();
}

// A QDialog runs its own loop and returns its result; the owner is not used for it. Other windows
// return 0.
int QtDialogService::showModal(QWidget* window, QWidget* owner) {
    if (!window)
        return 0;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();

    // The window may be deleted while the loop runs, so it is touched afterwards only through this
    // guard.
    QPointer<QWidget> guard(window);
    const Qt::WindowModality before = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    ModalWatch watch(window, &loop);
    // Deletion also has to end the wait, or the loop would run on with no window left to close.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // Checked after show(), since a window has no native handle until it is created.
    if (owner && window->windowHandle() && owner->window()->windowHandle()) {
        window->windowHandle()->setTransientParent(owner->window()->windowHandle());
        // A window that opens maximised keeps the whole screen: moving it would restore it.
        if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect o = owner->window()->frameGeometry();
            // Centres on the owner: an owner frame of 800 by 600 at 0,0 has its centre at 399,299,
            // and a 200 by 100 window has 99,49, so it moves to 300,250.
            window->move(o.center() - window->rect().center());
        }
    }
    window->raise();
    window->activateWindow();
    // A window that hid itself while being shown has already sent its Hide, and a quit before exec
    // is lost: the loop would then never end.
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watch);
        // Qt applies a change of modality only to a hidden window, so one that is visible again
        // keeps the modal setting.
        if (!guard->isVisible())
            guard->setWindowModality(before);
    }
    return 0;
}

// A db::Error gives its Description; for others what() is read as UTF-8.
QString errorText(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->Description;
    return QString::fromUtf8(e.what());
}

void showError(const std::exception& e) {
    // The empty title becomes the application's display name in the Qt service.
    MsgBox(errorText(e), vbCritical, QString());
}

// Call it only from within a catch block: it rethrows the exception being handled to learn its
// type, and with none active the rethrow ends the program.
void showCurrentError() {
    try {
        throw;
    } catch (const std::exception& e) {
        showError(e);
    } catch (...) {
        // Nothing of the program throws anything else; a component might.
        MsgBox(QStringLiteral("Unexpected error"), vbCritical, QString());
    }
}

// A dialog waits for its answer with the events running.
int MsgBox(const QString& prompt, int buttons, const QString& title) {
    // Held in a local so that it lasts until the answer is in, and is released even if the service
    // throws.
    EventsRun events;
    return dialogService().msgBox(prompt, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    EventsRun events;
    return dialogService().inputBox(prompt, title, defaultText);
}

int showModal(QWidget* window, QWidget* owner) {
    EventsRun events;
    return dialogService().showModal(window, owner);
}

} // namespace ui
