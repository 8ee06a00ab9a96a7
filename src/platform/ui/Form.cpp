#include "platform/ui/Form.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Running.h"
#include "platform/ui/Twips.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

std::vector<FormBase*>& registry() {
    static std::vector<FormBase*> forms;
    return forms;
}

void forget(FormBase* f) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), f), r.end());
}

// The window whose Activate ran last: Activate runs again only when another window was active in
// between, not when the program comes back from another program or a message box.
FormBase* lastActive = nullptr;

QPointer<QMdiArea> area;

struct Flag {
    bool& f;
    explicit Flag(bool& flag) : f(flag) { f = true; }
    ~Flag() { f = false; }
};

} // namespace

void setMdiArea(QMdiArea* a) {
    area = a;
    // A child that closes hands the area back to the one that was active before it (not to the next one
    // created), so the keys go on where the user was.
    if (a)
        a->setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

QMdiArea* mdiArea() {
    return area.data();
}

std::vector<FormBase*> Forms() {
    return registry();
}

bool UnloadAll() {
    bool all = true;
    auto forms = registry();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        const auto& r = registry();
        if (std::find(r.begin(), r.end(), *it) == r.end())
            continue; // went with an earlier one
        if (!(*it)->unload(vbFormCode))
            all = false;
    }
    return all;
}

FormBase::FormBase(QWidget* parent) : QWidget(parent) {
    // Windows start in the standard font of the original toolkit; a window sets another where it uses one.
    setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25));
    registry().push_back(this);
    installAccessKeys();
    watchInput();
}

FormBase::~FormBase() {
    forget(this);
    if (lastActive == this)
        lastActive = nullptr;
}

void FormBase::runLoad() {
    try {
        Form_Load();
    } catch (...) {
        unloading_ = true;
        forget(this);
        forgetInstance();
        deleteLater();
        throw;
    }
}

void FormBase::activated() {
    if (lastActive == this)
        return;
    lastActive = this;
    // Activate runs from the window system's events: an error it does not handle is shown there.
    try {
        Form_Activate();
    } catch (...) {
        showCurrentError();
    }
}

namespace {

// The first control in the window's Tab order that takes typed text, skipping those of child windows.
QWidget* firstEntryBox(FormBase* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(window) ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* form = w->parentWidget();
        while (form && form != window && !qobject_cast<FormBase*>(form))
            form = form->parentWidget();
        if (form != window)
            continue;
        const auto* line = qobject_cast<QLineEdit*>(w);
        const auto* plain = qobject_cast<QPlainTextEdit*>(w);
        const auto* rich = qobject_cast<QTextEdit*>(w);
        const auto* combo = qobject_cast<QComboBox*>(w);
        if ((line && !line->isReadOnly()) || (plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly()) ||
            (combo && combo->isEditable()) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
    }
    return nullptr;
}

} // namespace

void FormBase::prepareKeys() {
    // Tab in a multi-line box goes to the next control, as everywhere else in the window.
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        box->setTabChangesFocus(true);
    for (QTextEdit* box : findChildren<QTextEdit*>())
        box->setTabChangesFocus(true);
    // A window whose load steps put the focus nowhere opens with it in its first entry box.
    QWidget* focus = focusWidget();
    if (focus && isAncestorOf(focus))
        return;
    if (QWidget* box = firstEntryBox(this))
        box->setFocus(Qt::OtherFocusReason);
}

void FormBase::Show(int modal, QWidget* owner) {
    prepareKeys();
    if (modal == vbModal) {
        QPointer<FormBase> before = lastActive;
        ui::showModal(this, owner);
        // The window under a closed modal one becomes active again, and its Activate runs.
        if (before && before != this && before->isVisible())
            before->activated();
        return;
    }
    if (mdiChild_ && area) {
        if (!subWindow_) {
            subWindow_ = area->addSubWindow(this);
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
                if (sub && sub == subWindow_)
                    activated();
            });
        }
        QWidget::show();
        subWindow_->show();
        area->setActiveSubWindow(subWindow_);
        activated();
        return;
    }
    QWidget::show();
    if (owner && windowHandle() && owner->window()->windowHandle())
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    raise();
    activateWindow();
    activated();
}

void FormBase::Hide() {
    if (subWindow_)
        subWindow_->hide();
    QWidget::hide();
}

bool FormBase::unload(int mode) {
    if (unloading_)
        return true;
    {
        Flag busy(unloading_);
        unloadMode_ = mode;
        int cancel = 0;
        Form_QueryUnload(cancel);
        if (!cancel)
            Form_Unload(cancel);
        if (cancel)
            return false;
    }
    unloading_ = true; // stays set: the window is on its way out
    if (lastActive == this)
        lastActive = nullptr;
    forget(this);
    forgetInstance();
    QWidget::hide();
    if (subWindow_) {
        subWindow_->hide();
        subWindow_->deleteLater(); // takes this window with it
    } else {
        deleteLater();
    }
    return true;
}

void FormBase::closeEvent(QCloseEvent* e) {
    bool closed = unloading_;
    if (!closed) {
        // An unload step that fails is shown, and the window stays.
        try {
            closed = unload(vbFormControlMenu);
        } catch (...) {
            showCurrentError();
        }
    }
    if (closed)
        e->accept();
    else
        e->ignore();
}

void FormBase::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    try {
        Form_Resize();
    } catch (...) {
        showCurrentError();
    }
}

bool FormBase::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Show:
        // Showing a window makes it the active one (a modal window too).
        if (!unloading_)
            activated();
        break;
    case QEvent::WindowActivate:
        if (!unloading_ && isVisible() && !subWindow_)
            activated();
        break;
    case QEvent::Hide:
        // A window inside the MDI area that hides itself takes its frame with it.
        if (subWindow_ && !isVisible() && subWindow_->isVisible())
            subWindow_->hide();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

} // namespace ui
