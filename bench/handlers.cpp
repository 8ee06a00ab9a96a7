// A window's handlers as the toolkit delivers them: a click on a command button to its handler and back,
// and a key typed into a box with a key handler. What a handler costs around the work it does.

#include "BenchMain.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class frmHandlers : public ui::Form<frmHandlers> {
  public:
    frmHandlers() {
        txtCode = new QLineEdit(this);
        txtCode->setGeometry(10, 10, 100, 20);
        cmdSave = new QPushButton(QStringLiteral("&Save"), this);
        cmdSave->setGeometry(10, 40, 80, 25);
        ui::on(cmdSave, &QPushButton::clicked, this, [this] { ++Clicks; });
        ui::onKeyPress(txtCode, [this](int&) { ++Keys; });
    }
    QLineEdit* txtCode;
    QPushButton* cmdSave;
    long Clicks = 0;
    long Keys = 0;
};

frmHandlers& shown() {
    frmHandlers& w = frmHandlers::get();
    w.Show();
    QApplication::processEvents();
    return w;
}

// A press and a release on the button, each delivered by the application as the window system's are.
void BM_ClickACommandButton(benchmark::State& state) {
    frmHandlers& w = shown();
    QPushButton* b = w.cmdSave;
    const QPointF at = QRectF(b->rect()).center();
    const QPointF screen = b->mapToGlobal(at);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, screen, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }
    state.counters["clicks"] = static_cast<double>(w.Clicks);
}
BENCHMARK(BM_ClickACommandButton)->Unit(benchmark::kMicrosecond);

// A letter typed and taken back with Backspace: two keys pressed and released.
void BM_TypeAKey(benchmark::State& state) {
    frmHandlers& w = shown();
    QLineEdit* box = w.txtCode;
    box->setFocus();
    for (auto _ : state) {
        for (auto [key, text] :
             {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Backspace, QString()}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(box, &release);
        }
    }
    state.counters["keys"] = static_cast<double>(w.Keys);
    if (!box->text().isEmpty())
        state.SkipWithError("the box kept what was typed");
}
BENCHMARK(BM_TypeAKey)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
