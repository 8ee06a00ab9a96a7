/*
 * Lets the user choose a package, mark which of its items are used, and copy them into the grid of
 * the window that opened the dialog. Form_Load lists the packages; a click on one runs
 * LoadPackageItems, and clicks on the items flip the mark kept in a hidden column of the item
 * grid. Accept reads that grid back: used items become rows of SourceGrid, and when charges are
 * posted the unused ones go to PackageGrid. packageCode_, set by the last load, ties written rows
 * to their package, so a load must come before Accept.
 */
#include "charging/ui/frmOPDPackage.h"

#include "charging/ChargingLookups.h"
#include "charging/ui/ChargeEntryOpener.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/Color.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// The pictures of ImageList1: "Unchecked", "Checked", "Crossed" and "lt".
enum Picture { Unchecked, Checked, Crossed, Lt };

// Draws the picture in code, so no image file is needed. Lt is finished early as a filled triangle
// pointing left; the others share the white box, and Unchecked is that box with nothing in it.
QPixmap picture(Picture which) {
    const int side = ui::twipsToPx(240);
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline, which would otherwise be cut off at the edge of the
    // pixmap.
    const QRectF box(1.5, 1.5, side - 3, side - 3);
    if (which == Lt) {
        g.setBrush(QColor(0, 0, 128));
        g.setPen(Qt::NoPen);
        const QPointF arrow[] = {{box.right(), box.top()}, {box.left(), box.center().y()}, {box.right(), box.bottom()}};
        g.drawPolygon(arrow, 3);
        return p;
    }
    g.setPen(QPen(QColor(64, 64, 64), 1));
    g.setBrush(Qt::white);
    g.drawRect(box);
    if (which == Checked) {
        g.setPen(QPen(QColor(0, 128, 0), side / 7.0, Qt::SolidLine, Qt::RoundCap));
        g.drawPolyline(QPolygonF({{box.left() + side * 0.2, box.center().y()},
                                  {box.left() + side * 0.42, box.bottom() - side * 0.22},
                                  {box.right() - side * 0.18, box.top() + side * 0.2}}));
    } else if (which == Crossed) {
        g.setPen(QPen(QColor(200, 0, 0), side / 7.0, Qt::SolidLine, Qt::RoundCap));
        // Pulls the cross in by 22 percent of the side, so that its thick round ends stay inside
        // the box.
        const QRectF in = box.adjusted(side * 0.22, side * 0.22, -side * 0.22, -side * 0.22);
        g.drawLine(in.topLeft(), in.bottomRight());
        g.drawLine(in.topRight(), in.bottomLeft());
    }
    return p;
}

QPixmap exitPicture() {
    const int side = ui::twipsToPx(360);
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(190, 20, 20));
    g.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    g.setPen(QPen(Qt::white, side / 8.0, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(side * 0.32, side * 0.32), QPointF(side * 0.68, side * 0.68));
    g.drawLine(QPointF(side * 0.68, side * 0.32), QPointF(side * 0.32, side * 0.68));
    return p;
}

// A number as the original's plain conversion writes it: up to 15 significant digits, no trailing
// zeros, no zero before the point of a value below 1 (".5").
QString plainNumber(double v) {
    // For example 0.5 gives ".5", -0.5 gives "-.5" and 100 / 3 gives "33.3333333333333". A plain
    // "0" has no point and is left as it is. The 'g' format turns to exponent notation for values
    // below 0.0001 and from 1e15 upwards.
    QString s = QString::number(v, 'g', 15);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// Widens a column to its longest text, never below the width it was given: codes longer than the
// column was drawn for are shown whole.
void fitColumn(ui::FlexGrid& grid, int col, int twips) {
    // Row 0 is measured too, so a heading also counts. The 10 added to each text is in pixels,
    // whereas the given minimum is in twips, hence the conversion before the two are compared.
    const QFontMetrics metrics(grid.font());
    int widest = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(grid.TextMatrix(r, col)) + 10);
    grid.setColWidth(col, std::max(twips, ui::pxToTwips(widest)));
}

// Indexed by column, in step with ItemHeaders. A zero width hides a column that still carries
// data: 7 the location, 8 the used or unused mark, 9 the specimen and 10 the laboratory section.
// Column 1 shows the picture for the mark. Accept reads the columns by number, so moving one here
// means changing it there.
const int ItemWidths[] = {0, 350, 600, 800, 3500, 400, 800, 0, 0, 0, 0};
const char* const ItemHeaders[] = {"", "", "Code", "Revenue", "Description", "Qty", "Amt", "Location", "", "", ""};

void layOutItems(ui::FlexGrid& items) {
    // The column count comes first, since the loop writes to columns up to 10.
    items.setCols(11);
    for (int c = 0; c < 11; ++c) {
        items.setColWidth(c, ItemWidths[c]);
        if (c > 0) items.setTextMatrix(0, c, ItemHeaders[c]);
    }
}

} // namespace

frmOPDPackage::frmOPDPackage() {
    setObjectName("frmOPDPackage");
    setWindowTitle("GENERIC PACKAGE");
    // No close box: Exit, the exit picture or a legend picture close the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ui::setSize(this, 7050, 7020);
    setFixedSize(size());

    lblInfo[0] = new QLabel("LIST OF PACKAGES", this);
    ui::setFont(lblInfo[0], "Arial", 9.75, true);
    ui::place(lblInfo[0], 120, 150, 4000, 285);
    imgLegend[0] = new QToolButton(this);
    imgLegend[0]->setObjectName("imgExit");
    imgLegend[0]->setAutoRaise(true);
    imgLegend[0]->setIcon(exitPicture());
    imgLegend[0]->setIconSize(exitPicture().size());
    imgLegend[0]->setToolTip("Exit");
    imgLegend[0]->setFocusPolicy(Qt::NoFocus); // a picture: the keyboard's way starts at the package list
    ui::place(imgLegend[0], 6450, 60, 480, 420);

    mshflexPackage = new ui::FlexGrid(this);
    mshflexPackage->setObjectName("mshflexPackage");
    mshflexPackage->setClickFollowsKeys(true);
    mshflexPackage->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshflexPackage, 120, 480, 6810, 2070);

    auto* guideline = new QLabel("Guideline:", this);
    ui::setFont(guideline, "Arial", 8.25, true);
    ui::place(guideline, 120, 2610, 900, 240);
    auto* guide = new QLabel("Click on the List of Packages to view the details.", this);
    ui::place(guide, 1020, 2610, 5000, 240);

    lblInfo[1] = new QLabel(this);
    ui::setFont(lblInfo[1], "Arial", 9, true);
    lblInfo[1]->setStyleSheet("color: #000080;");
    ui::place(lblInfo[1], 120, 2925, 4680, 270);
    lblInfo[2] = new QLabel(this);
    ui::setFont(lblInfo[2], "Arial", 9, true);
    lblInfo[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblInfo[2]->setStyleSheet("color: #000080;");
    ui::place(lblInfo[2], 4800, 2925, 2130, 270);
    // Stays hidden and only holds the gross of the chosen package as bare text, without the
    // "Gross: " prefix of the visible label.
    lblGross = new QLabel(this);
    lblGross->hide();

    mshflexPackageItems = new ui::FlexGrid(this);
    mshflexPackageItems->setObjectName("mshflexPackageItems");
    mshflexPackageItems->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshflexPackageItems, 120, 3240, 6810, 2760);
    layOutItems(*mshflexPackageItems);

    auto* legend = new QLabel("LEGEND:", this);
    ui::setFont(legend, "Arial", 8.25, true);
    ui::place(legend, 120, 6135, 800, 240);
    const struct {
        Picture picture;
        const char* text;
        int left;
    } legends[] = {{Checked, "Selected Item", 960}, {Crossed, "Un-used Item", 2580}};
    for (int i = 0; i < 2; ++i) {
        QToolButton* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(picture(legends[i].picture));
        b->setIconSize(picture(legends[i].picture).size());
        ui::place(b, legends[i].left, 6090, 330, 330);
        // Slot 0 is the exit picture, so the two legend pictures go into slots 1 and 2.
        imgLegend[static_cast<size_t>(i) + 1] = b;
        auto* text = new QLabel(legends[i].text, this);
        ui::place(text, legends[i].left + 390, 6135, 1200, 240);
    }

    cmdOption[0] = new QPushButton("Exit", this);
    cmdOption[0]->setObjectName("cmdExit");
    ui::place(cmdOption[0], 4440, 6480, 1215, 420);
    ui::setCancel(cmdOption[0]); // Exit writes nothing: Esc chooses it
    cmdOption[1] = new QPushButton("Accept ", this);
    cmdOption[1]->setObjectName("cmdAccept");
    ui::place(cmdOption[1], 5715, 6480, 1215, 420);

    // The index is captured by value because the handler runs long after the loop has ended; 0 is
    // Exit and 1 is Accept.
    for (int i = 0; i < 2; ++i)
        ui::on(cmdOption[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    for (int i = 0; i < 3; ++i)
        ui::on(imgLegend[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { imgLegend_Click(i); });
    ui::on(mshflexPackage, &ui::FlexGrid::Click, this, [this] { mshflexPackage_Click(); });
    ui::on(mshflexPackageItems, &ui::FlexGrid::Click, this, [this] { mshflexPackageItems_Click(); });
}

// Null when no opener is set; Accept turns that into an error before it writes anything.
ui::FlexGrid* frmOPDPackage::SourceGrid() const {
    return Opener ? Opener->EntryGrid() : nullptr;
}

void frmOPDPackage::Form_Load() {
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    // Nothing can be accepted or marked until a package has been chosen and its items loaded.
    cmdOption[1]->setEnabled(false);
    mshflexPackageItems->setEnabled(false);

    ui::FlexGrid& list = *mshflexPackage;
    list.Clear();
    list.setCols(4);
    list.setRows(2);
    // Column 3 is hidden; mshflexPackage_Click reads the gross from it.
    const int widths[] = {0, 500, 5500, 0};
    for (int c = 0; c < 4; ++c)
        list.setColWidth(c, widths[c]);
    db::Recordset rs = Module1.connection().exec("STATION..sp_Get_AdmPackages", {18});
    if (rs.Eof()) {
        list.setEnabled(false);
        ui::MsgBox("There is no Package Build in Buildfile Program..", ui::vbInformation, "Information");
    } else {
        list.setEnabled(true);
        list.bind(rs);
        list.setFocus(); // the user starts by choosing a package
    }
    list.setTextMatrix(0, 1, "Code");
    list.setTextMatrix(0, 2, "Description");
    // Follows the bind because it measures the codes that are now in the list.
    fitColumn(list, 1, 500);
    list.Refresh();
}

void frmOPDPackage::mshflexPackage_Click() {
    ui::FlexGrid& list = *mshflexPackage;
    const int row = list.Row();
    // Leaves out the heading row and a list without a current row.
    if (row < 1 || row >= list.Rows()) return;
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    cmdOption[1]->setEnabled(true);
    list.setRedraw(false);
    // Has the last word on whether Accept is enabled: a package without items disables it again.
    // It may also open the specimen dialog, so the user can be asked something before the labels
    // below are filled.
    LoadPackageItems(list.TextMatrix(row, 1));
    const QString gross = list.TextMatrix(row, 3).trimmed();
    lblInfo[1]->setText(list.TextMatrix(row, 2));
    lblInfo[2]->setText("Gross: " + gross);
    lblGross->setText(gross);
    drawPackageRows(row);
    list.setRedraw(true);
}

// Repaints the whole list rather than two rows, so the previously chosen row loses its red
// underlined look without having to be remembered. chosenRow must be a row of the list.
void frmOPDPackage::drawPackageRows(int chosenRow) {
    ui::FlexGrid& list = *mshflexPackage;
    for (int r = 0; r < list.Rows(); ++r)
        for (int c = 1; c < list.Cols(); ++c) {
            // The colour and underline setters act on the current cell, so the loop has to walk it
            // through the grid; the chosen row is made current again afterwards.
            list.setRow(r);
            list.setCol(c);
            list.setCellForeColor(r == chosenRow ? ui::vbRed : ui::vbWindowText);
            list.setCellFontUnderline(r == chosenRow);
        }
    list.setRow(chosenRow);
    list.setCol(1);
}

// "1" stands for a used item and "2" for an unused one. Other text is drawn without a picture.
QString frmOPDPackage::markOf(int row) const {
    return mshflexPackageItems->TextMatrix(row, 8);
}

void frmOPDPackage::LoadPackageItems(const QString& packageCode) {
    ui::FlexGrid& items = *mshflexPackageItems;
    items.Clear();
    // One heading row and one blank row: the state that remains when the package has no items.
    items.setRows(2);
    layOutItems(items);

    db::Recordset rs = Module1.connection().exec("STATION..sp_Get_ADMPackage_Items", {packageCode.trimmed()});
    const bool any = !rs.Eof();
    if (any) items.bind(rs);
    items.setEnabled(any);
    cmdOption[1]->setEnabled(any);
    // Repeated after the bind so that the fixed headings and widths apply whatever columns the
    // result brought. Columns 9 and 10 are written below and must exist.
    layOutItems(items);
    // Has to come after the layout, which would set these widths back to their minimum.
    for (int c : {2, 3, 5, 6})
        fitColumn(items, c, ItemWidths[c]);

    items.setRedraw(false);
    items.setCols(11);
    if (any) {
        // Handles the laboratory items, those with revenue code "LB", one at a time. With
        // AllowShowLabSpecimen off the loop does not run at all, and columns 9 and 10 keep what
        // the bind left in them.
        for (int r = 1; r < items.Rows() && Module1.AllowShowLabSpecimen; ++r) {
            if (items.TextMatrix(r, 3) != QLatin1String("LB")) continue;
            frmSpecimenEntry& specimen = frmSpecimenEntry::get();
            specimen.ItemID = items.TextMatrix(r, 2);
            specimen.LoadData();
            // The user is asked only when Morethan1 says so; otherwise the item goes on without a
            // dialog.
            if (specimen.Morethan1()) specimen.Show(ui::vbModal);
            // ChargeSpecimenID is one value shared through Module1, so it is copied into the row
            // before the next laboratory item is dealt with.
            items.setTextMatrix(r, 9, Module1.ChargeSpecimenID);
            items.setTextMatrix(r, 10, charging::GetLabSectionID(Module1.connection(), items.TextMatrix(r, 2)));
        }
        for (int r = 1; r < items.Rows(); ++r) {
            items.setRowHeight(r, 280);
            drawItemRow(r);
        }
    }
    items.setRedraw(true);
    // Kept for Accept, which stamps this trimmed code on the rows it writes rather than reading
    // the package list again.
    packageCode_ = packageCode.trimmed();
}

// The picture setter works on the current cell, so the row is moved and then put back; the column
// is left at 1. Callers that need another column must set it themselves.
void frmOPDPackage::drawItemRow(int row) {
    ui::FlexGrid& items = *mshflexPackageItems;
    const int current = items.Row();
    const QString mark = markOf(row).trimmed();
    items.setRow(row);
    items.setCol(1);
    // The empty pixmap removes a picture left from an earlier mark.
    items.setCellPicture(mark == QLatin1String("1")   ? picture(Checked)
                         : mark == QLatin1String("2") ? picture(Crossed)
                                                      : QPixmap());
    if (current >= 0 && current < items.Rows()) items.setRow(current);
}

void frmOPDPackage::mshflexPackageItems_Click() {
    ui::FlexGrid& items = *mshflexPackageItems;
    const int row = items.Row();
    if (row < 1 || row >= items.Rows()) return;
    items.setRedraw(false);
    const bool wasUsed = markOf(row).trimmed() == QLatin1String("1");
    // "1" becomes "2", and everything else becomes "1", so the first click on an item without a
    // mark selects it.
    items.setTextMatrix(row, 8, wasUsed ? "2" : "1");
    drawItemRow(row);
    const bool used = markOf(row) == QLatin1String("1");
    // Unused items turn red across the row, and clicking again restores the window's text colour.
    // The mark in column 8 is what counts for Accept; the colour is only for the eye.
    for (int c = 1; c < items.Cols(); ++c) {
        items.setCol(c);
        items.setCellForeColor(used ? ui::vbWindowText : ui::vbRed);
    }
    items.setRow(row);
    items.setRedraw(true);
}

bool frmOPDPackage::NoItemSelected() const {
    const ui::FlexGrid& items = *mshflexPackageItems;
    int unused = 0;
    for (int r = 1; r < items.Rows(); ++r)
        if (markOf(r).trimmed() == QLatin1String("2")) ++unused;
    // Rows() includes the heading. With three items it is 4, so three unused marks give true and
    // two give false. A grid with only its heading also gives true.
    return unused >= items.Rows() - 1;
}

void frmOPDPackage::cmdOption_Click(int Index) {
    if (Index == 0) {
        unload();
        return;
    }
    Accept();
}

// The index is ignored: each of the three pictures leaves without copying anything.
void frmOPDPackage::imgLegend_Click(int) {
    unload();
}

// Does all its checks before the first write, so a refusal leaves the opener's grid as it was and
// the dialog open for correction. Used and unused items are then copied in two separate passes.
void frmOPDPackage::Accept() {
    if (NoItemSelected()) {
        ui::MsgBox("Please select Package Items!", ui::vbCritical, "Message");
        return;
    }
    const ui::FlexGrid& items = *mshflexPackageItems;
    // An item without a quantity has no price: refused before anything is written.
    for (int r = 1; r < items.Rows(); ++r) {
        if (markOf(r) == QLatin1String("1") && fmt::Val(items.TextMatrix(r, 5)) == 0) {
            ui::MsgBox("The package item \"" + items.TextMatrix(r, 4).trimmed() + "\" has no quantity.",
                       ui::vbExclamation, "Message");
            return;
        }
    }
    ui::FlexGrid* grid = SourceGrid();
    if (!grid) throw db::Error(91, "frmOPDPackage", "The package dialog has no window to fill.");
    // Selects the column layout of the target: a charge grid gets columns 7 to 15 filled, other
    // grids only the common ones and, where they are wide enough, the package code.
    const bool post = ChargesType == QLatin1String("Post Charges");

    // Row 1 when it is still empty, otherwise a new row at the end.
    auto targetRow = [](ui::FlexGrid& g) {
        // A row counts as empty when column 1 is blank. With the heading alone, a row is added and
        // 1 is returned; with five rows and row 1 filled, the new row is 5. Callers fill column 1
        // at once, which is what makes the next call append instead of returning row 1 again.
        if (g.Rows() > 1 && g.TextMatrix(1, 1).trimmed().isEmpty()) return 1;
        g.AddItem(QString());
        return g.Rows() - 1;
    };
    int written = 0;
    for (int r = 1; r < items.Rows(); ++r) {
        if (markOf(r) != QLatin1String("1")) continue;
        auto item = [&](int c) { return items.TextMatrix(r, c).trimmed(); };
        // Column 6 holds the amount for the whole quantity, so the unit price is derived: 150 for
        // 4 gives "37.5" and 1 for 4 gives ".25". The check above has ruled out a zero quantity
        // for used items.
        const QString price = plainNumber(fmt::Val(item(6)) / fmt::Val(item(5)));
        const int t = targetRow(*grid);
        grid->setTextMatrix(t, 0, " " + QString::number(t));
        // The target puts the revenue code before the item code, the reverse of the item grid.
        grid->setTextMatrix(t, 1, item(3));
        grid->setTextMatrix(t, 2, item(2));
        grid->setTextMatrix(t, 3, item(4));
        grid->setTextMatrix(t, 4, price);
        grid->setTextMatrix(t, 5, item(5));
        grid->setTextMatrix(t, 6, item(6));
        if (post) {
            // The location goes into column 7 and again into column 10.
            grid->setTextMatrix(t, 7, item(7));
            grid->setTextMatrix(t, 8, QString());
            grid->setTextMatrix(t, 9, QString());
            grid->setTextMatrix(t, 10, item(7));
            grid->setTextMatrix(t, 11, "N");
            grid->setTextMatrix(t, 13, item(10)); // the laboratory section, where the charge save reads it
            grid->setTextMatrix(t, 14, QString());
            grid->setTextMatrix(t, 15, packageCode_); // a generic row's request value
        }
        // The specimen is written for both kinds of grid, unlike the laboratory section, which
        // only a charge grid receives.
        grid->setTextMatrix(t, 12, item(9));
        // A receivable grid marks the package's rows as the charge grid does, so that its free items are
        // told from rows typed with no amount.
        if (!post && grid->Cols() > 15)
            grid->setTextMatrix(t, 15, packageCode_);
        ++written;
    }
    // The shared package code changes only when at least one row was copied. Opener cannot be null
    // here, because SourceGrid returned a grid.
    if (written > 0) {
        Module1.PackageCode = packageCode_;
        // The total follows the rows the grid now holds, not the package's listed gross.
        Opener->RecomputeTotal();
    }
    // Unused items are recorded only when charges are posted and the caller supplied a grid for
    // them.
    if (post && PackageGrid) {
        for (int r = 1; r < items.Rows(); ++r) {
            if (markOf(r).trimmed() != QLatin1String("2")) continue;
            auto item = [&](int c) { return items.TextMatrix(r, c).trimmed(); };
            const int t = targetRow(*PackageGrid);
            // Here the item code comes first and the revenue code second, unlike in the charge
            // grid.
            PackageGrid->setTextMatrix(t, 1, item(2));
            PackageGrid->setTextMatrix(t, 2, item(3));
            PackageGrid->setTextMatrix(t, 3, item(4));
            PackageGrid->setTextMatrix(t, 4, item(5));
            const double quantity = fmt::Val(item(5));
            // Unused items were not checked for a quantity, so zero is possible and gives a price
            // of "0" instead of a division by zero.
            PackageGrid->setTextMatrix(t, 5, quantity == 0 ? QStringLiteral("0") : plainNumber(fmt::Val(item(6)) / quantity));
            PackageGrid->setTextMatrix(t, 6, item(7));
            PackageGrid->setTextMatrix(t, 7, packageCode_);
        }
    }
    unload();
}
