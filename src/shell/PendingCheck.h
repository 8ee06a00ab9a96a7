#pragma once

#include "platform/db/Connection.h"

#include <QColor>
#include <QString>

#include <optional>

// The pending-request check behind frmGenMain.tmrCheckPending_Timer and the blinking of the
// "Pending Req&uests" button that it starts and stops.

// Blink colours of the Pending Requests button.
inline const QColor PendingLightGrey{224, 224, 224}; // colour value 14737632
inline const QColor PendingWhite{255, 255, 255};     // colour value 16777215

// The button's colour and the state of tmrPending. The button starts in the system's button-face
// colour (no colour of our own, so the style's face shows).
class PendingBlink {
  public:
    // Outcome of one check: requests wait -> blinking on and one toggle at once; none -> blinking off,
    // the colour stays as it is.
    void onCheck(bool pending);
    // One tick of tmrPending: light grey becomes white, anything else light grey.
    void toggle();

    bool timerEnabled() const { return timerEnabled_; }
    // The button's back colour; empty while it still shows the button face.
    const std::optional<QColor>& color() const { return color_; }

  private:
    bool timerEnabled_ = false;
    std::optional<QColor> color_;
};

// One run of the pending-request check.
struct PendingCheckResult {
    bool ok = false;        // the count was read
    bool pending = false;   // TotalPending > 0 (a null count is not)
    QString error;          // description of the failure when !ok
    bool showError = false; // the failure is to be shown (only the first of a series of failures)
};

// Asks Clinical_Area..spGeneric_CheckPending how many ward requests wait for the user. A failure is
// reported once; while the connection stays down the 60-second check would otherwise stack one error
// box on another. The next success re-arms the report.
class PendingCheck {
  public:
    PendingCheckResult run(db::Connection& connection, const QString& employeeCode);

  private:
    bool failureShown_ = false;
};
