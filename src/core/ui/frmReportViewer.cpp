#include "core/ui/frmReportViewer.h"

#include "core/MainWindow.h"
#include "core/Module1.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Colours as the window's BGR values.
constexpr long PrintColour = 16245200;     // red 208, green 225, blue 247
constexpr long PrintHoverColour = 7973534; // red 158, green 170, blue 121: the pointer is on PRINT
constexpr long PrintAwayColour = 16557112; // red 56, green 164, blue 252: the pointer is on the window or bar

constexpr int BarHeight = 795;
constexpr int ShowButtonFromRight = 465;
constexpr int ShowButtonFromRightHidden = 800;
constexpr int ShowButtonBelowTop = 100;
constexpr int CloseFromRight = 500;
// Printing with no printer writes a PDF: the main window's status line says which file.
void tellWhereWritten(const QString& pdf) {
    if (pdf.isEmpty())
        return;
    MainWindow::ShowStatus(
        QStringLiteral("No printer: the report was written to ") + QDir::toNativeSeparators(pdf), 30000);
}

} // namespace

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Print"));
    ui::place(this, 0, 0, 11880, 8490);

    CRViewer1 = new report::ReportView(this);
    Toolbar1 = new QWidget(this);
    Toolbar1->setAutoFillBackground(true);

    cmdPrint = new QPushButton(QStringLiteral("&PRINT"), Toolbar1);
    ui::place(cmdPrint, 0, 120, 1695, 555);
    cmdClose = new QPushButton(QStringLiteral("&Close"), Toolbar1);
    ui::place(cmdClose, 0, 120, 1215, 555);
    cmdShow = new QPushButton(QStringLiteral("<<"), this);
    ui::place(cmdShow, 0, 0, 375, 255);
    cmdShow->setFocusPolicy(Qt::NoFocus);

    ui::setDefault(cmdPrint);
    ui::setCancel(cmdClose);
    setPrintColour(PrintColour);

    ui::on(cmdPrint, &QPushButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmReportViewer::cmdClose_Click);
    ui::on(cmdShow, &QPushButton::clicked, this, &frmReportViewer::cmdShow_Click);

    for (QWidget* w : {static_cast<QWidget*>(this), Toolbar1, static_cast<QWidget*>(cmdPrint)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    Form_Resize();
}

frmReportViewer::~frmReportViewer() = default;

void frmReportViewer::Form_Load() {
    CRViewer1->setReportSource(Module1.CurrentReport);
    CRViewer1->setZoom(1);
    CRViewer1->setDisplayGroupTree(ShowGroupTree);
    CRViewer1->setEnableGroupTree(ShowGroupTree);
    if (DirectPrint)
        CRViewer1->StartPrint(tellWhereWritten, [](const QString& failure) { ui::MsgBox(failure); });
    else
        CRViewer1->ViewReport();
    ui::maximize(this);
}

// The report prints beside the program, its progress shown; the window closes once it is printed, and
// stays when the print is cancelled or fails.
void frmReportViewer::cmdPrint_Click() {
    try {
        CRViewer1->StartPrint(
            [this](const QString& pdf) {
                tellWhereWritten(pdf);
                close();
            },
            [](const QString& failure) { ui::MsgBox(failure); });
    } catch (const db::Error& e) {
        ui::MsgBox(e.Description);
    }
}

void frmReportViewer::cmdClose_Click() {
    close();
}

void frmReportViewer::cmdShow_Click() {
    const int right = CRViewer1->geometry().right() + 1;
    if (cmdShow->text() == QLatin1String("<<")) {
        cmdShow->setText(QStringLiteral(">>"));
        Toolbar1->hide();
        cmdShow->move(right - ui::twipsToPx(ShowButtonFromRightHidden), cmdShow->y());
    } else {
        cmdShow->setText(QStringLiteral("<<"));
        Toolbar1->show();
        cmdShow->move(right - ui::twipsToPx(ShowButtonFromRight), cmdShow->y());
    }
    // The bar is aligned to the top: the viewer takes the room it leaves, and the button stands below the
    // viewer's top as a resize puts it, so that the pages begin higher once the bar is hidden.
    const int top = Toolbar1->isHidden() ? 0 : Toolbar1->height();
    CRViewer1->setGeometry(0, top, width(), height() - top);
    cmdShow->move(cmdShow->x(), top + ui::twipsToPxY(ShowButtonBelowTop));
    CRViewer1->setContentsMargins(0, std::max(0, cmdShow->geometry().bottom() + 1 - top), 0, 0);
}

void frmReportViewer::Form_Resize() {
    Toolbar1->setGeometry(0, 0, width(), ui::twipsToPxY(BarHeight));
    const int top = Toolbar1->isHidden() ? 0 : Toolbar1->height();
    CRViewer1->setGeometry(0, top, width(), std::max(0, height() - top));
    cmdShow->move(CRViewer1->geometry().right() + 1 - ui::twipsToPx(ShowButtonFromRight),
                  CRViewer1->y() + ui::twipsToPxY(ShowButtonBelowTop));
    // The pages and their scroll bar begin below the button, which would otherwise cover the scroll bar.
    CRViewer1->setContentsMargins(0, cmdShow->geometry().bottom() + 1 - CRViewer1->y(), 0, 0);
    cmdPrint->move((CRViewer1->width() - cmdPrint->width()) / 2, cmdPrint->y());
    cmdClose->move(width() - cmdClose->width() - ui::twipsToPx(CloseFromRight), cmdClose->y());
    cmdShow->raise();
}

void frmReportViewer::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmReportViewer::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}

// Home and End go to the first and the last page from the bar's buttons too; the pages take them
// themselves.
void frmReportViewer::keyPressEvent(QKeyEvent* e) {
    if (!CRViewer1->PageKey(e))
        QWidget::keyPressEvent(e);
}

// Whichever way the window closes, the report it showed is released.
void frmReportViewer::Form_Unload() {
    Module1.CurrentReport.reset();
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        if (watched == cmdPrint) {
            setPrintColour(PrintHoverColour);
        } else {
            // A move over PRINT that the button leaves unhandled reaches its parents too: only a move
            // over the bar or the window itself counts as away.
            auto* w = static_cast<QWidget*>(watched);
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            QWidget* under = w->childAt(at);
            if (under != cmdPrint && !cmdPrint->isAncestorOf(under))
                setPrintColour(PrintAwayColour);
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmReportViewer::setPrintColour(long bgr) {
    const QColor c(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    // With a border of its own the button is painted in the plain colour, not the style's shading.
    cmdPrint->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #6d6d6d; border-radius: 2px; }")
            .arg(c.name()));
}
