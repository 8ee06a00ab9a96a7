/*
 * Lists the credit memo items of one patient and OR number, lets the user mark the open ones,
 * saves them under a validated user and prints the slip. The patient's data is stored and the grid
 * loaded before the modal window opens. The grid holds the working state: a click flips a row's
 * mark cell, and picture and colour are worked out from its state and mark. Saving collects the
 * marked rows, asks for a user, hands them to SaveAdvices and reloads the grid before the slip
 * opens. A pending row offers a reprint instead of a mark.
 */
#include "assessment/ui/frmCashCM.h"

#include "assessment/CashCreditMemo.h"
#include "core/Module1.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
using namespace CashCreditMemo;

// Numbering starts at 1 because 0 stands for no picture in rowPictures_ and in RowPicture.
enum Picture : int { Unchecked = 1, Checked = 2, Crossed = 3, Blue = 4, Yellow = 5, Pending = 6 };

// Widths of the columns 0 to 9.
const int Widths[] = {0, 300, 1000, 1000, 4000, 500, 0, 0, 0, 0};

// Text colours of a row: selected green, processed red, pending olive.
constexpr int SelectedColor = 0x008000;
// The grid's colours hold red in the low byte, so 0x0000FF is red here, not blue as #0000FF would
// be in a style sheet.
constexpr int ProcessedColor = 0x0000FF;
constexpr int PendingColor = 0x00C0C0;

// The mark counts only while the state is open: with mark "1" the row is Checked, with a blank
// mark Unchecked. A processed row is Crossed whatever its mark, and a state that is neither open
// nor processed falls to Pending.
int pictureOf(const QString& state, const QString& mark) {
    if (IsOpen(state))
        return IsSelected(mark) ? Checked : Unchecked;
    if (IsProcessed(state))
        return Crossed;
    return Pending;
}

// Tests in the same order as pictureOf, so a row's colour and picture agree; change the two
// together.
int foreColorOf(const QString& state, const QString& mark) {
    if (IsOpen(state))
        return IsSelected(mark) ? SelectedColor : ui::vbWindowText;
    if (IsProcessed(state))
        return ProcessedColor;
    return PendingColor;
}

// Begins with the separator because it is appended to the program folder. The report takes two
// values in this order: the OR number, then the memo number.
const QString SlipTemplate = QStringLiteral("\\Reports\\CashCM_Slip.rpt");
const QString SlipCaption = QStringLiteral("CASH CREDIT MEMO PRINTING");
} // namespace

// Draws the picture afresh at each call instead of loading a file. An index outside the enum gives
// a fully transparent pixmap.
QPixmap frmCashCM::ImageList(int index) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Half-pixel edges put a one-pixel pen on whole pixels and keep the box sharp: it spans 2.5 to
    // 13.5 both ways.
    const QRectF box(2.5, 2.5, 11, 11);
    switch (index) {
    case Unchecked:
    case Checked:
        g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        g.setBrush(Qt::white);
        g.drawRect(box);
        if (index == Checked) {
            g.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
            g.drawPolyline(QPolygonF({{4.5, 8}, {7, 10.5}, {11.5, 5}}));
        }
        break;
    case Crossed:
        g.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2.2));
        g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Blue:
    case Yellow:
        g.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
        g.setBrush(index == Blue ? QColor(0x30, 0x60, 0xD0) : QColor(0xF0, 0xD0, 0x20));
        g.drawPolygon(QPolygonF({{4, 2.5}, {13, 8}, {4, 13.5}}));
        break;
    case Pending:
        g.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.2));
        g.setBrush(QColor(0xFF, 0xE8, 0x90));
        g.drawEllipse(QRectF(2, 2, 12, 12));
        g.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        g.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    default:
        break;
    }
    return p;
}

frmCashCM::frmCashCM() {
    setObjectName(QStringLiteral("frmCashCM"));
    setCaption(QStringLiteral("Cash Credit Memo"));
    // No title bar and no system buttons: the window closes through its own "Exit".
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Places are in twips, 15 to a pixel at 96 dpi, so the window is 656 by 438 pixels there. The
    // size is set before the move, which centres by it.
    ui::place(this, 0, 0, 9840, 6570);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Without tracking, moves would arrive only while a button is held, and a lit picture would
    // not go out as the pointer moves onto the form.
    setMouseTracking(true);

    picBand = new QLabel(QStringLiteral("  CASH CREDIT MEMO"), this);
    picBand->setObjectName(QStringLiteral("picBand"));
    picBand->setStyleSheet(QStringLiteral(
        "color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0a2a6a, stop:1 #4a7ad0);"));
    ui::setFont(picBand, QStringLiteral("Tahoma"), 14, true);
    ui::place(picBand, 0, 0, 9840, 690);

    // Label 0 shows the patient and label 1 the OR number. Saving and reprinting read these texts
    // back, so the labels carry data as well as showing it.
    for (int i = 0; i < 2; ++i) {
        imgPatient[i] = new QLabel(this);
        imgPatient[i]->setPixmap(ImageList(i == 0 ? Blue : Pending));
        ui::place(imgPatient[i], 120, 840 + i * 330, 240, 255);
        lblPatient[i] = new QLabel(this);
        lblPatient[i]->setObjectName(QStringLiteral("lblPatient_%1").arg(i));
        ui::setFont(lblPatient[i], QStringLiteral("Tahoma"), 9, true);
        ui::place(lblPatient[i], 420, 840 + i * 330, 7000, 255);
    }

    mshFlexCashCM = new ui::FlexGrid(this);
    mshFlexCashCM->setObjectName(QStringLiteral("mshFlexCashCM"));
    mshFlexCashCM->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
    mshFlexCashCM->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshFlexCashCM, 120, 1590, 7320, 3930);

    // The index is shared: picture, label and lblExit_Click all take 0 for Exit and 1 for
    // Save/Print.
    const char* exits[] = {"Exit", "Save/Print"};
    for (int i = 0; i < 2; ++i) {
        imgOption[i] = new QLabel(this);
        imgOption[i]->setPixmap(ImageList(Blue));
        ui::place(imgOption[i], 7680, 1620 + i * 480, 270, 270);
        lblExit[i] = new QLabel(QString::fromUtf8(exits[i]), this);
        lblExit[i]->setObjectName(QStringLiteral("lblExit_%1").arg(i));
        lblExit[i]->setCursor(Qt::PointingHandCursor);
        lblExit[i]->setMouseTracking(true);
        ui::setFont(lblExit[i], QStringLiteral("Tahoma"), 9.75, true);
        ui::place(lblExit[i], 8010, 1620 + i * 480, 1650, 270);
        lblExit[i]->installEventFilter(this);
        // From the keyboard the two labels are reached with Tab after the list; Enter or Space presses
        // the one with the focus, whose picture lights up as under the mouse.
        lblExit[i]->setFocusPolicy(Qt::StrongFocus);
        ui::onKeyPress(lblExit[i], [this, i](int& KeyAscii) {
            if (KeyAscii != ui::vbKeyReturn && KeyAscii != ui::vbKeySpace)
                return;
            KeyAscii = 0;
            lblExit_Click(i);
        });
    }

    lblGuideline = new QLabel(QStringLiteral("Guideline: Click on the item to Select/Unselect........."), this);
    lblGuideline->setStyleSheet(QStringLiteral("color: #000080;"));
    ui::place(lblGuideline, 120, 5610, 7320, 255);
    lblLegend = new QLabel(QStringLiteral("LEGEND:"), this);
    ui::setFont(lblLegend, QStringLiteral("Tahoma"), 8.25, true);
    ui::place(lblLegend, 120, 5970, 840, 255);
    const int legendPictures[] = {Checked, Crossed, Pending};
    const char* legendTexts[] = {"Selected Item", "Processed CM by Cashier", "Pending CM"};
    const int legendLeft[] = {1020, 2940, 5460};
    for (int i = 0; i < 3; ++i) {
        imgLegend[i] = new QLabel(this);
        imgLegend[i]->setPixmap(ImageList(legendPictures[i]));
        ui::place(imgLegend[i], legendLeft[i], 5955, 270, 270);
        lblLegendText[i] = new QLabel(QString::fromUtf8(legendTexts[i]), this);
        ui::place(lblLegendText[i], legendLeft[i] + 300, 5970, 2200, 255);
    }

    mnuReprint = new QMenu(QStringLiteral("Reprint CM"), this);
    mnuReprint->setObjectName(QStringLiteral("mnuReprint"));
    mnuReprintCM = mnuReprint->addAction(QStringLiteral("Re-print CM"));
    mnuReprintCM->setObjectName(QStringLiteral("mnuReprintCM"));

    mshFlexCashCM->setMouseTracking(true);
    // The viewport, not the grid widget, receives the mouse events of a scroll area, so tracking
    // and the filter are set there.
    mshFlexCashCM->viewport()->setMouseTracking(true);
    mshFlexCashCM->viewport()->installEventFilter(this);
    ui::on(mshFlexCashCM, &ui::FlexGrid::Click, this, &frmCashCM::mshFlexCashCM_Click);
    ui::on(mnuReprintCM, &QAction::triggered, this, &frmCashCM::mnuReprintCM_Click);

    // Space on a row does what a click on it does. The list has the focus first.
    ui::on(mshFlexCashCM, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii != ui::vbKeySpace)
            return;
        KeyAscii = 0;
        mshFlexCashCM_Click();
    });
    mshFlexCashCM->setFocus();
}

// The pop-up menu opens under the pointer after a click, under the current row after a key.
QPoint frmCashCM::menuPlace() const {
    if (mshFlexCashCM->viewport()->underMouse())
        return QCursor::pos();
    const QRect cell = mshFlexCashCM->cellGeometry();
    return mshFlexCashCM->mapToGlobal(cell.bottomLeft());
}

// The window comes from get() and may still hold an earlier patient, so all three fields are
// replaced before LoadCreditMemoItems reads them.
void frmCashCM::ShowFor(const QString& idNum, const QString& patient, const QString& orNumber, QWidget* owner) {
    frmCashCM& w = get();
    w.IdNum = idNum;
    w.Patient = patient;
    w.ORNumber = orNumber;
    w.LoadCreditMemoItems();
    w.Show(ui::vbModal, owner);
}

// Gives 0 for a row outside the list. The negative test comes before the cast, which would turn -1
// into a huge index.
int frmCashCM::RowPicture(int row) const {
    return row >= 0 && row < static_cast<int>(rowPictures_.size()) ? rowPictures_[static_cast<size_t>(row)] : 0;
}

// Growing fills the gap with 0: row 5 on a list of 3 makes it 6 long, with rows 3 and 4 at 0. The
// row must not be negative.
void frmCashCM::setPicture(int row, int picture) {
    if (row >= static_cast<int>(rowPictures_.size()))
        rowPictures_.resize(static_cast<size_t>(row) + 1, 0);
    rowPictures_[static_cast<size_t>(row)] = picture;
    // setCellPicture works on the current cell, so row and column are moved and then put back;
    // otherwise the user's current row would be lost.
    const int r = mshFlexCashCM->Row(), c = mshFlexCashCM->Col();
    mshFlexCashCM->setRow(row);
    mshFlexCashCM->setCol(colPicture);
    mshFlexCashCM->setCellPicture(ImageList(picture));
    mshFlexCashCM->setRow(r);
    mshFlexCashCM->setCol(c);
}

// The order matters: the headings follow bind, which puts the field names in row 0, and pictures
// and colours follow the data they are worked out from.
void frmCashCM::LoadCreditMemoItems() {
    ui::FlexGrid* g = mshFlexCashCM;
    g->Clear();
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setCols(10);
    for (int c = 0; c < 10; ++c)
        g->setColWidth(c, Widths[c]);
    g->bind(LoadItems(Module1.connection(), IdNum, ORNumber));
    // Headings of the list's own that fit its columns, over the procedure's field names.
    const char* headings[] = {"", "", "Dept.", "Item", "Description", "Qty."};
    // Six headings are enough: columns 6 to 9 have width 0, so the field names left there do not
    // show.
    for (int c = 0; c < static_cast<int>(std::size(headings)) && c < g->Cols(); ++c)
        g->setTextMatrix(0, c, QString::fromUtf8(headings[c]));
    // The narrow first column shows its picture; the key beside it is clipped.
    g->setColAlignment(colPicture, ui::flexAlignLeftCenter);
    // Starts over with one entry for each grid row, heading included, so index and grid row are
    // the same and nothing of a longer earlier list remains.
    rowPictures_.assign(static_cast<size_t>(g->Rows()), 0);
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        g->setRowHeight(r, 280);
        const QString state = g->TextMatrix(r, colState);
        setPicture(r, pictureOf(state, g->TextMatrix(r, colMark)));
    }
    colourRows();
    lblPatient[0]->setText(QLatin1Char(' ') + Patient);
    lblPatient[1]->setText(QLatin1Char(' ') + ORNumber);
}

// Recolours all data rows from their cells, so it can follow any change of state or mark. The
// colour applies to the current cell, which is therefore moved with redraw off and put back before
// redraw is switched on.
void frmCashCM::colourRows() {
    ui::FlexGrid* g = mshFlexCashCM;
    const int r0 = g->Row(), c0 = g->Col();
    g->setRedraw(false);
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        const int color = foreColorOf(g->TextMatrix(r, colState), g->TextMatrix(r, colMark));
        g->setRow(r);
        for (int c = 1; c < g->Cols(); ++c) {
            g->setCol(c);
            g->setCellForeColor(color);
        }
    }
    g->setRow(r0);
    g->setCol(c0);
    g->setRedraw(true);
}

void frmCashCM::mshFlexCashCM_Click() {
    ui::FlexGrid* g = mshFlexCashCM;
    const int r = g->Row();
    if (r < g->FixedRows() || r >= g->Rows())
        return;
    const QString state = g->TextMatrix(r, colState);
    if (IsPending(state)) {
        // popup returns at once; the reprint runs later from the menu and takes the grid's current
        // row then.
        mnuReprint->popup(menuPlace());
        return;
    }
    if (IsOpen(state)) {
        // Blank becomes "1" and a set mark becomes blank, in the grid alone; the database is not
        // touched until save. A processed row passes both tests and is just recoloured.
        const bool selected = IsSelected(g->TextMatrix(r, colMark));
        g->setTextMatrix(r, colMark, selected ? QString() : QStringLiteral("1"));
        setPicture(r, pictureOf(state, g->TextMatrix(r, colMark)));
    }
    colourRows();
}

void frmCashCM::mnuReprintCM_Click() {
    const int r = mshFlexCashCM->Row();
    modFunctions::OpenReport(report::ProgramFolder() + SlipTemplate,
                             {lblPatient[1]->text().trimmed(), mshFlexCashCM->TextMatrix(r, colCMNum).trimmed()});
    modFunctions::ShowReportViewer(false, SlipCaption, false);
}

void frmCashCM::lblExit_Click(int Index) {
    if (Index == 0) {
        Unload();
        return;
    }
    save();
}

void frmCashCM::save() {
    ui::FlexGrid* g = mshFlexCashCM;
    std::vector<Item> items;
    // The last value is the text of the picture column, the row's key that its picture covers.
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (IsSelected(g->TextMatrix(r, colMark)))
            items.push_back({g->TextMatrix(r, colRevenueID), g->TextMatrix(r, colItemID),
                             g->TextMatrix(r, colDescription), g->TextMatrix(r, colQuantity),
                             g->TextMatrix(r, colAmount), g->TextMatrix(r, colPicture)});
    }
    if (items.empty()) {
        ui::MsgBox(QStringLiteral("Please select item(s) to Process Cash Credit Memo!"), ui::vbInformation,
                   QStringLiteral("Message"));
        return;
    }
    // Repeats until the dialog leaves a user ID. Without one, Yes shows the dialog again, while No
    // ends the save with the marks still in place.
    for (;;) {
        frmTransaction_UserValidation::get().Show(ui::vbModal, this);
        if (!Module1.ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Selected item(s) to be Cash CM will not be saved! \r\n"
                                      "Are you sure you want to save this item(s) for Cash CM?"),
                       ui::vbInformation | ui::vbYesNo, QStringLiteral("Message")) != ui::vbYes)
            return;
    }
    const QString orNumber = lblPatient[1]->text().trimmed();
    const SaveResult saved = SaveAdvices(Module1.connection(), items, orNumber,
                                         lblPatient[0]->text().trimmed(), Module1.ValidatedUserID);
    if (!saved.saved()) {
        // Another workstation took the item meanwhile: the list shows what the database now holds.
        ui::MsgBox(RefusalMessage(saved.Refused), ui::vbExclamation, QStringLiteral("Message"));
        // The reload replaces rows and marks alike, so the user chooses again from the current
        // items; no slip is printed.
        LoadCreditMemoItems();
        return;
    }
    ui::MsgBox(QStringLiteral("Item(s) Successfully Saved!"), ui::vbInformation, QStringLiteral("Message"));
    // Reloaded before the report opens, so the list is up to date even if printing throws.
    LoadCreditMemoItems();
    modFunctions::OpenReport(report::ProgramFolder() + SlipTemplate, {orNumber, saved.Number.trimmed()});
    modFunctions::ShowReportViewer(false, SlipCaption, false);
}

// 1 - Index is the other label: 0 gives 1 and 1 gives 0, so at most one is lit. Index must be 0 or
// 1.
void frmCashCM::lblExit_MouseMove(int Index) {
    imgOption[static_cast<size_t>(Index)]->setPixmap(ImageList(Yellow));
    imgOption[static_cast<size_t>(1 - Index)]->setPixmap(ImageList(Blue));
}

void frmCashCM::Form_MouseMove() {
    imgOption[0]->setPixmap(ImageList(Blue));
    imgOption[1]->setPixmap(ImageList(Blue));
}

void frmCashCM::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove();
    ui::Form<frmCashCM>::mouseMoveEvent(event);
}

bool frmCashCM::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != lblExit[static_cast<size_t>(i)])
            continue;
        // Leaving a label has no case of its own: the light goes out on the next move over the
        // form or the list, or when the focus goes.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            lblExit_MouseMove(i);
        else if (event->type() == QEvent::FocusOut)
            Form_MouseMove();
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ui::guarded(this, [this, i] { lblExit_Click(i); })();
        // The event is passed on after it was acted upon, so the label still gets its normal
        // handling.
        return ui::Form<frmCashCM>::eventFilter(watched, event);
    }
    if (watched == mshFlexCashCM->viewport() && event->type() == QEvent::MouseMove)
        Form_MouseMove();
    return ui::Form<frmCashCM>::eventFilter(watched, event);
}
