/*
 * Shows a single charge slip number in large blue type in a small window that OK closes. The
 * number may be set before or after the form loads: setChargeSlip stores it, and both that method
 * and Form_Load end in showNumber, which fits the window to the text and centres it.
 */
#include "charging/ui/frmChargeSlipNo.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

frmChargeSlipNo::frmChargeSlipNo() {
    setObjectName("frmChargeSlipNo");
    setWindowTitle("Charge Slip");
    // A small fixed tool window, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setSize(this, 6135, 2100);
    setFixedSize(size());

    lblChargeSlip = new QLabel(this);
    lblChargeSlip->setObjectName("lblChargeSlip");
    lblChargeSlip->setAlignment(Qt::AlignCenter);
    ui::setFont(lblChargeSlip, "Arial", 60);
    lblChargeSlip->setStyleSheet("color: blue; background: white; border: 1px solid gray;");
    ui::place(lblChargeSlip, 120, 120, 5895, 1335);

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    ui::place(cmdOK, 2460, 1560, 1215, 420);
    ui::setDefault(cmdOK);
    // OK is the cancel button as well as the default one, so Esc confirms the number just as Enter
    // does.
    ui::setCancel(cmdOK);
    ui::on(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmChargeSlipNo::setChargeSlip(const QString& number) {
    chargeSlip_ = number;
    showNumber();
}

void frmChargeSlipNo::Form_Load() {
    showNumber();
}

void frmChargeSlipNo::showNumber() {
    lblChargeSlip->setText(chargeSlip_);
    // The number is shown whole: a long one widens the window.
    const int needed = QFontMetrics(lblChargeSlip->font()).horizontalAdvance(chargeSlip_) + ui::twipsToPx(480);
    // The drawn width is the minimum. The 240 twips are the label's two side margins of 120, as in
    // the constructor, where 6135 - 240 = 5895.
    const int width = std::max(ui::twipsToPx(6135), needed + ui::twipsToPx(240));
    setFixedWidth(width);
    lblChargeSlip->resize(width - ui::twipsToPx(240), lblChargeSlip->height());
    cmdOK->move((width - cmdOK->width()) / 2, cmdOK->y());
    // Centring uses rect(), so it has to follow the change of width.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmChargeSlipNo::cmdOK_Click() {
    unload();
}
