/*
 * Runs a piece of database work on a second thread and shows its progress in a window that stays
 * on the program's own thread. The worker leaves its latest report in a structure guarded by a
 * lock, a timer on the window side copies it from there, and ShowProgress turns the copy into
 * texts and a bar. The local event loop keeps the program painting until the worker posts its
 * quit. After that the order is fixed: join the thread, unload the window, then raise again what
 * the work threw.
 */
#include "platform/components/ui/frmDatabaseUpdate.h"

#include "platform/components/SignInSettings.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {
const QString Title = QStringLiteral("Sign In");
constexpr int Steps = 1000; // of the progress bar
} // namespace

frmDatabaseUpdate::frmDatabaseUpdate(QWidget* parent) : ui::Form<frmDatabaseUpdate>(parent) {
    setObjectName("frmDatabaseUpdate");
    setWindowTitle(Title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    ui::place(this, 0, 0, 7200, 2880);
    // The size is frozen as ui::place has just set it, so this line must come after it.
    setFixedSize(size());

    lblTitle = new QLabel(this);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    ui::place(lblTitle, 240, 180, 6720, 300);

    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    ui::place(lblMessage, 240, 540, 6720, 660);

    lblStep = new QLabel(this);
    ui::place(lblStep, 240, 1320, 6720, 300);

    prgUpdate = new QProgressBar(this);
    prgUpdate->setObjectName("prgUpdate");
    prgUpdate->setRange(0, Steps);
    prgUpdate->setTextVisible(false);
    ui::place(prgUpdate, 240, 1680, 6720, 300);

    lblDatabase = new QLabel(this);
    lblDatabase->setStyleSheet("color: grey;");
    lblDatabase->setText("Database: " + QDir::toNativeSeparators(SignInSettings::databaseFile()));
    ui::place(lblDatabase, 240, 2220, 6720, 300);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Takes one report at a time and sets the title, message, step and bar anew, because a wait for
// another workstation can turn into work done here.
void frmDatabaseUpdate::ShowProgress(const db::StandInProgress& progress) {
    if (progress.waiting) {
        lblTitle->setText("The database is being brought up to date");
        lblMessage->setText("Another workstation is bringing the database up to date. This one waits for it, "
                            "then goes on to the sign-in.");
        lblStep->setText("Waiting for the other workstation...");
        prgUpdate->setRange(0, 0); // how far the other one is, this one cannot tell
        return;
    }
    lblTitle->setText("Bringing the database up to date");
    lblMessage->setText(
        "The database file was made by an earlier version of the program. This version brings "
        "it up to date once, before the first sign-in; on a large hospital that takes a while. "
        "Other workstations wait for it.");
    lblStep->setText(progress.step);
    // A waiting report leaves the range at 0 to 0, which Qt draws as a busy bar; without this line
    // the bar would stay that way.
    prgUpdate->setRange(0, Steps);
    // 250 of 2000 gives 250 * 1000 / 2000 = 125 thousandths. A total of 0 shows an empty bar
    // instead of dividing by it.
    prgUpdate->setValue(progress.total > 0 ? static_cast<int>(progress.done * Steps / progress.total) : 0);
}

void frmDatabaseUpdate::Form_QueryUnload(int& Cancel) {
    // The work cannot be stopped halfway; the window goes when it is done.
    if (UnloadMode() == ui::vbFormControlMenu)
        Cancel = 1;
}

namespace Varnex_User {

void runShowingProgress(const std::function<void(const db::StandInWatch&)>& work) {
    // The lock covers last and heard. failure is written before the thread ends and read after the
    // join, so it needs no lock.
    struct Shared {
        std::mutex lock;
        db::StandInProgress last;
        bool heard = false;
        std::atomic<bool> done = false;
        std::exception_ptr failure;
    };
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    // work and loop are taken by reference, which holds because the join below comes before this
    // function returns.
    std::thread worker([shared, &work, &loop] {
        try {
            work([shared](const db::StandInProgress& p) {
                const std::lock_guard<std::mutex> hold(shared->lock);
                shared->last = p;
                shared->heard = true;
            });
        } catch (...) {
            // An exception that left the thread function would end the program, so it is kept here
            // and raised again on the calling thread.
            shared->failure = std::current_exception();
        }
        shared->done = true;
        // The quit is queued to the loop's own thread. Work that ends before exec() starts leaves
        // the event waiting, and the loop then ends at once.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QElapsedTimer since;
    since.start();
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (shared->done || since.elapsed() < UpdateShownAfterMs)
            return;
        db::StandInProgress now;
        {
            // The lock is held just for the copy, so the worker does not wait while the window is
            // drawn.
            const std::lock_guard<std::mutex> hold(shared->lock);
            if (!shared->heard)
                return; // only opening the file
            now = shared->last;
        }
        frmDatabaseUpdate& w = frmDatabaseUpdate::get();
        w.ShowProgress(now);
        if (!w.isVisible())
            w.Show();
    });
    poll.start();
    loop.exec();
    worker.join();
    // The window goes before the rethrow, so it no longer stands there when the caller shows the
    // error.
    frmDatabaseUpdate::Unload();
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

} // namespace Varnex_User
