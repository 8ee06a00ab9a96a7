#pragma once

#include "core/SelectedPatient.h"

#include <QString>

// The main window as the work windows see it. The window itself is the program's shell, above every
// subsystem: it registers itself here while it exists, so that the windows it opens reach it without
// including it. Without a main window no patient is selected and the other calls do nothing.
namespace MainWindow {

class Link {
  public:
    virtual ~Link() = default;
    virtual const SelectedPatient& Patient() const = 0;
    virtual void SetPatient(const QString& hospNum, const QString& idNum, const QString& name,
                            const QString& type) = 0;
    virtual void tmrCheckPending_Timer() = 0;
    virtual void ShowStatus(const QString& text, int milliseconds) = 0;
    virtual void SetRevenue() = 0;
};
void setLink(Link* link);
Link* link();

// The patient selected in the patient list; an empty one while there is no main window.
SelectedPatient Patient();
// Makes a patient the selected one (the result list selects the patient of the row it opens).
void SetPatient(const SelectedPatient& patient);
// Checks the pending requests at once (after a save that may have changed them).
void CheckPending();
// A passing message in the main window's status line.
void ShowStatus(const QString& text, int milliseconds);
// Shows the working revenue (Module1.RevenueCode and RevenueName) in the main window's header.
void SetRevenue();

} // namespace MainWindow
