/*
 * Shows background.jpg from the program's folder as a frameless window in the main window's
 * workspace. Loading scales the picture to the form; activation strips the frame and then
 * positions the window.
 */
#include "shell/ui/frmBackground.h"

#include "shell/ui/frmGenMain.h"
#include "platform/ui/Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QVBoxLayout>

frmBackground::frmBackground(QWidget* parent) : ui::Form<frmBackground>(parent) {
    setObjectName("frmBackground");
    setMdiChild(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Picture = new QLabel(this);
    Picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(Picture);
    ui::place(this, 0, 0, 6750, 3000);
}

void frmBackground::Form_Load() {
    // A missing or unreadable picture leaves the window blank.
    QPixmap picture(QDir(QCoreApplication::applicationDirPath()).filePath("background.jpg"));
    if (!picture.isNull())
        Picture->setPixmap(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmBackground::Form_Activate() {
    // The picture sits in the workspace without a frame or caption.
    if (QMdiSubWindow* sub = mdiSubWindow(); sub && !(sub->windowFlags() & Qt::FramelessWindowHint)) {
        // Qt hides a window whose flags change, so show() must follow. The flag test above keeps
        // this from being repeated at later activations.
        sub->setWindowFlags(Qt::FramelessWindowHint);
        sub->setFixedSize(ui::twipsToPx(6750), ui::twipsToPxY(3000));
        sub->show();
    }
    CenterForm(this);
}

void frmBackground::CenterForm(QWidget* form) {
    if (!frmGenMain::loaded()) return;
    frmGenMain& main = frmGenMain::get();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* target = sub ? static_cast<QWidget*>(sub) : form;
    // Across, the window is centred. Down, its full height is taken off the half: with 800 and 200
    // the top is at 200 and the bottom edge at the middle.
    target->move((main.width() - target->width()) / 2, main.height() / 2 - target->height());
}
