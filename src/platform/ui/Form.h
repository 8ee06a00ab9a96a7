#pragma once

#include "platform/ui/Dialogs.h"

#include <QWidget>

#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

// Why a window is being unloaded (Form_QueryUnload's UnloadMode).
enum : int {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4
};

// The part of every window that does not depend on its type: load and unload steps, showing,
// activation, MDI hosting and the registry of loaded windows. Windows derive from Form<T> below.
class FormBase : public QWidget {
    Q_OBJECT
  public:
    ~FormBase() override;

    // Shows the window: modeless (returns at once) or vbModal (returns when it hides or unloads).
    // An owner keeps a modeless window above it and centres a modal one over it.
    void Show(int modal = vbModeless, QWidget* owner = nullptr);
    // Hides the window; it stays loaded.
    void Hide();
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // MDI children are shown inside the main window's area (setMdiArea).
    void setMdiChild(bool on) { mdiChild_ = on; }
    bool isMdiChild() const { return mdiChild_; }
    void ShowAsMdiChild() {
        mdiChild_ = true;
        Show();
    }
    QMdiSubWindow* mdiSubWindow() const { return subWindow_; }

    // Runs the unload steps (Form_QueryUnload, Form_Unload) and destroys the window unless a step
    // cancels. Returns false when it was cancelled.
    bool unload(int mode = vbFormCode);
    // Why the window is being unloaded; valid inside Form_QueryUnload and Form_Unload.
    int UnloadMode() const { return unloadMode_; }

  protected:
    explicit FormBase(QWidget* parent = nullptr);

    // Hooks of the window's life, as the original's events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel) {}
    virtual void Form_Unload(int& Cancel) {}

    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

    void runLoad();
    virtual void forgetInstance() = 0;

  private:
    void activated();
    void prepareKeys();

    bool mdiChild_ = false;
    bool unloading_ = false;
    int unloadMode_ = vbFormControlMenu;
    QMdiSubWindow* subWindow_ = nullptr;
};

// Every window exists once: T::get() creates and loads its default instance on first use,
// T::Unload() destroys it, and the next get() loads a fresh one.
//   class frmPostCharges : public ui::Form<frmPostCharges> { ... };
// The window builds its controls in its (public) default constructor and does its load steps in
// Form_Load. An error thrown by Form_Load reaches the caller of get(), and the window is not loaded.
// Windows live on the heap (get(), or new for a window of which there are several): unloading deletes
// them.
template <class T> class Form : public FormBase {
  public:
    static T& get() {
        if (!instance_) {
            auto* w = new T(); // owned by the registry of loaded windows; Unload destroys it
            instance_ = w;
            static_cast<Form*>(w)->runLoad(); // a failing load leaves no window behind
        }
        return static_cast<T&>(*instance_);
    }
    static bool loaded() { return instance_ != nullptr; }
    // Unloads the default instance (nothing when it is not loaded). False when a step cancelled.
    static bool Unload() { return instance_ ? instance_->unload(vbFormCode) : true; }

  protected:
    explicit Form(QWidget* parent = nullptr) : FormBase(parent) {}
    ~Form() override { forgetInstance(); }

    void forgetInstance() override {
        if (instance_ == this)
            instance_ = nullptr;
    }

  private:
    static inline Form* instance_ = nullptr;
};

// The area that hosts MDI children (the main window's); children shown before it is set open as
// ordinary windows.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Every loaded window, in the order they were loaded.
std::vector<FormBase*> Forms();
// Unloads every loaded window, last loaded first, as the program's code would (vbFormCode).
// Returns false when a window cancelled its unload (it stays loaded).
bool UnloadAll();

} // namespace ui
