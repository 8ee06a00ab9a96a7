#pragma once

#include "platform/db/StandIn.h"
#include "platform/ui/Form.h"

#include <functional>

class QLabel;
class QProgressBar;

// The sign-in component's window while the database is brought up to date before the sign-in: what is being
// done and how far, or that another workstation is doing it and this one waits. It needs no input and
// stays until the work is done.
class frmDatabaseUpdate : public ui::Form<frmDatabaseUpdate> {
    Q_OBJECT
  public:
    explicit frmDatabaseUpdate(QWidget* parent = nullptr);

    // Shows how the update goes.
    void ShowProgress(const db::StandInProgress& progress);

    QLabel* lblTitle = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblStep = nullptr;
    QProgressBar* prgUpdate = nullptr;
    QLabel* lblDatabase = nullptr;

  protected:
    void Form_QueryUnload(int& Cancel) override;
};

namespace Varnex_User {

// A blink: work that ends sooner shows no window.
inline constexpr int UpdateShownAfterMs = 400;

// Runs `work` (the database opened, and brought up to date when it is older) on a thread of its own while
// the program's events go on; once it has taken longer than a blink and is bringing the database up to
// date or waiting for another workstation that does, frmDatabaseUpdate shows how it goes until it ends.
// Rethrows what the work threw.
void runShowingProgress(const std::function<void(const db::StandInWatch&)>& work);

} // namespace Varnex_User
