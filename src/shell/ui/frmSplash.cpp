/*
 * Builds the start-up window in one pass, in the constructor: a dark band with the logo and
 * version, and under it the product name, a loading line and a read-only log. Each widget is a Qt
 * child of the window or the band, which deletes it.
 */
#include "shell/ui/frmSplash.h"

#include "shell/GenMainActions.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

frmSplash::frmSplash(QWidget* parent) : ui::Form<frmSplash>(parent) {
    setObjectName("frmSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    ui::place(this, 0, 0, 7500, 6495);
    setStyleSheet("frmSplash { background: white; }");
    setAutoFillBackground(true);

    auto* band = new QFrame(this);
    band->setStyleSheet("background: #1f2f4a;");
    ui::place(band, 0, 0, 7500, 1800);

    imgLogo = new QLabel(band);
    // The theme has to be named before the icon is looked up, and the name then holds for the
    // whole program. When no such icon is found the label stays empty.
    QIcon::setThemeName("Adwaita");
    imgLogo->setPixmap(QIcon::fromTheme("applications-office").pixmap(64, 64));
    ui::place(imgLogo, 360, 420, 1080, 1080);

    lblVersion = new QLabel(QStringLiteral("Version %1.%2.%3")
                                .arg(GenMain::VersionMajor)
                                .arg(GenMain::VersionMinor)
                                .arg(GenMain::VersionRevision),
                            band);
    lblVersion->setStyleSheet("color: #d0d8e8;");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(lblVersion, 4500, 1380, 2760, 300);

    lblProductName = new QLabel("Tessaly", this);
    ui::setFont(lblProductName, "Segoe UI", 32);
    lblProductName->setStyleSheet("color: #1f2f4a;");
    // 360 plus 6780 is 7140, which leaves the same margin of 360 at the right of the 7500 wide
    // window.
    ui::place(lblProductName, 360, 2040, 6780, 900);

    lblLoading = new QLabel("Loading...", this);
    ui::place(lblLoading, 360, 3000, 6780, 300);

    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName("txtLog");
    txtLog->setReadOnly(true);
    txtLog->setFrameShape(QFrame::NoFrame);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::place(txtLog, 360, 3360, 6780, 2880);

    // Needs the size set above, since rect() gives the half to subtract; without a screen the
    // window stays where it was placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
