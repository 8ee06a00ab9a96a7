/*
 * Builds the request window, fills its examination lists and takes orders off its list again. The
 * constructor makes the widgets and registers the form with the request_orders routines, which
 * then reach its grids and lists through the RequestForm interface; loading the form fills the
 * lists, and activating it loads the patient named in the two number boxes. An order row
 * remembers, in hidden columns, the name of the list it was ticked in and the line's index and
 * text. Removing an order follows these back to the tick, whether the list is on this form or in a
 * picker.
 */
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "request_dialogs/ui/ExamPicker.h"
#include "request_orders/OrderList.h"
#include "request_orders/Profiles.h"
#include "request_orders/ui/RequestRoutines.h"
#include "requests/ExamLists.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Positions are in twips within the parent. The box starts 20 after its label: a label at 120 that
// is 1000 wide puts the box at 1140. The label sits 30 lower than the box, so that its text lines
// up with the text inside.
QLineEdit* headerBox(QWidget* parent, const QString& caption, int labelLeft, int labelWidth, int top, int boxWidth) {
    auto* label = new QLabel(caption, parent);
    ui::place(label, labelLeft, top + 30, labelWidth, 255);
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    ui::place(box, labelLeft + labelWidth + 20, top, boxWidth, 300);
    label->setBuddy(box);
    return box;
}

// The caption is at 240 and the list at 480 for all callers, so lists placed side by side line up;
// the caller chooses just the left edge, width and height.
ui::CheckList* examList(QWidget* parent, const QString& caption, int left, int width, int height) {
    auto* label = new QLabel(caption, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    ui::place(label, left, 240, width, 255);
    auto* list = new ui::CheckList(parent);
    list->setSorted(true);
    // Every line is one line of text in the list's font: the list measures one instead of each.
    list->setUniformItemSizes(true);
    // The code at the end of each line lies beyond the list's width.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::place(list, left, 480, width, height);
    return list;
}

} // namespace

frmFinal::frmFinal() {
    // With CustomizeWindowHint the window gets just the title bar and close button named here, and
    // so no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setSize(this, 13260, 9120);
    // Takes the size set on the line before, so the two must stay in this order.
    setFixedSize(size());
    // Without a primary screen the position is left to the window system. Subtracting the middle
    // of the form's own rectangle from the middle of the screen gives the top left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    frame3 = new QGroupBox(QStringLiteral("Patient Info"), this);
    ui::place(frame3, 60, 0, 6495, 1740);
    txtLastName = headerBox(frame3, QStringLiteral("Last Name"), 120, 1000, 240, 2000);
    txtFirstName = headerBox(frame3, QStringLiteral("First Name"), 3240, 1000, 240, 2100);
    txtMiddleName = headerBox(frame3, QStringLiteral("Middle Name"), 120, 1000, 600, 2000);
    txtSex = headerBox(frame3, QStringLiteral("Sex"), 3240, 400, 600, 500);
    txtStatus = headerBox(frame3, QStringLiteral("Status"), 4260, 600, 600, 1500);
    txtDob = headerBox(frame3, QStringLiteral("Birthdate"), 120, 1000, 960, 1400);
    txtAge = headerBox(frame3, QStringLiteral("Age"), 3240, 400, 960, 500);
    txtAddress = headerBox(frame3, QStringLiteral("Address"), 120, 1000, 1320, 5220);

    Frame1 = new QGroupBox(QStringLiteral("Hospital Info"), this);
    ui::place(Frame1, 6615, 0, 6585, 1740);
    txtId = headerBox(Frame1, QStringLiteral("OPD/Adm No."), 120, 1100, 240, 1500);
    txtPno = headerBox(Frame1, QStringLiteral("Hospital No."), 2900, 1000, 240, 1500);
    txtRoom = headerBox(Frame1, QStringLiteral("Room No."), 120, 1100, 600, 1500);
    txtDateAdmitted = headerBox(Frame1, QStringLiteral("Admission Date"), 2900, 1400, 600, 2150);
    txtAttendingDr = headerBox(Frame1, QStringLiteral("Attending Dr.:"), 120, 1100, 960, 5200);
    txtCompanyName = headerBox(Frame1, QStringLiteral("Company"), 120, 1100, 1320, 5200);

    SSTab1 = new QTabWidget(this);
    ui::place(SSTab1, 60, 1800, 13140, 7260);
    // The pages are made without a parent; addTab hands them to the tab widget, which deletes them
    // with itself.
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    SSTab1->addTab(page0, QStringLiteral("Send Request"));
    SSTab1->addTab(page1, QStringLiteral("Activity Requests"));

    frame2 = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), page0);
    ui::place(frame2, 60, 60, 12960, 6720);
    lstListLaboratory = examList(frame2, QStringLiteral("Laboratory"), 120, 2900, 5280);
    lstListXray = examList(frame2, QStringLiteral("Xray"), 3120, 2400, 5280);
    lstListUltra = examList(frame2, QStringLiteral("Ultrasound"), 5640, 2300, 5280);
    lstListOthers = examList(frame2, QStringLiteral("Other Departments"), 8040, 4875, 1800);
    cmdLabMore = new QPushButton(QStringLiteral("Search Laboratory Exams"), frame2);
    ui::place(cmdLabMore, 120, 5880, 2900, 450);
    cmdXrayMore = new QPushButton(QStringLiteral("Search Xray Exams"), frame2);
    ui::place(cmdXrayMore, 3120, 5880, 2400, 450);
    cmdUltraMore = new QPushButton(QStringLiteral("Search Ultrasound Exams"), frame2);
    ui::place(cmdUltraMore, 5640, 5880, 2300, 450);
    mshflexOrders = new ui::FlexGrid(frame2);
    ui::place(mshflexOrders, 8040, 2400, 4875, 3360);
    // Lies over the laboratory and x-ray lists, so it has to stay hidden: it serves as a store for
    // profile rows, not as something to click.
    mshflexProfileList = new ui::FlexGrid(frame2);
    ui::place(mshflexProfileList, 120, 480, 4935, 2175);
    mshflexProfileList->hide();

    auto* totalCaption = new QLabel(QStringLiteral("Total Requests:"), frame2);
    ui::place(totalCaption, 8040, 5940, 1200, 255);
    lblTotalRequests = new QLabel(QStringLiteral("0"), frame2);
    lblTotalRequests->setAlignment(Qt::AlignCenter);
    lblTotalRequests->setFrameShape(QFrame::Box);
    lblTotalRequests->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    ui::place(lblTotalRequests, 9240, 5880, 720, 360);
    cmdSave = new QPushButton(QStringLiteral("&Save"), frame2);
    ui::place(cmdSave, 10080, 5880, 900, 450);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), frame2);
    ui::place(cmdDelete, 11040, 5880, 900, 450);
    cmdExit = new QPushButton(QStringLiteral("&Exit"), frame2);
    ui::place(cmdExit, 12000, 5880, 900, 450);

    // Made after the lists and grids of the same group box, so it is stacked above them when
    // shown; the filled background keeps them from showing through.
    pctMeter = new QFrame(frame2);
    pctMeter->setFrameShape(QFrame::Box);
    pctMeter->setAutoFillBackground(true);
    ui::place(pctMeter, 3000, 2600, 4500, 1000);
    lblMeter = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter);
    ui::place(lblMeter, 120, 120, 4260, 300);
    ProgressBarMeter = new QProgressBar(pctMeter);
    ui::place(ProgressBarMeter, 120, 480, 4260, 360);
    pctMeter->hide();

    // The position in these arrays is the Index that mshflexProcessed_DblClick receives, so titles
    // and places must keep the order processed, pending, with results. A place is left, top, width
    // and height; the title goes 330 above its grid, so the pending grid at 720 has its title at
    // 390.
    const char* titles[] = {"List of Processed Requests", "List of Pending Requests", "List of Exams with Results"};
    const int places[3][4] = {{120, 720, 6435, 2955}, {6600, 720, 6315, 5955}, {120, 3960, 6435, 2595}};
    for (int i = 0; i < 3; ++i) {
        imgRequest[i] = new QLabel(QString::fromLatin1(titles[i]), page1);
        QFont bold = imgRequest[i]->font();
        bold.setBold(true);
        imgRequest[i]->setFont(bold);
        ui::place(imgRequest[i], places[i][0], places[i][1] - 330, places[i][2], 300);
        mshflexProcessed[i] = new ui::FlexGrid(page1);
        ui::place(mshflexProcessed[i], places[i][0], places[i][1], places[i][2], places[i][3]);
        // The index is captured by value, since the loop variable is gone by the time a grid is
        // double-clicked.
        ui::on(mshflexProcessed[i], &ui::FlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
    }

    ui::on(lstListLaboratory, &ui::CheckList::Click, this, &frmFinal::lstListLaboratory_Click);
    ui::on(lstListXray, &ui::CheckList::Click, this, &frmFinal::lstListXray_Click);
    ui::on(lstListUltra, &ui::CheckList::Click, this, &frmFinal::lstListUltra_Click);
    ui::on(mshflexOrders, &ui::FlexGrid::DblClick, this, &frmFinal::mshflexOrders_DblClick);
    ui::on(lstListOthers, &ui::CheckList::Click, this, &frmFinal::lstListOthers_Click);
    ui::on(cmdLabMore, &QPushButton::clicked, this, &frmFinal::cmdLabMore_Click);
    ui::on(cmdXrayMore, &QPushButton::clicked, this, &frmFinal::cmdXrayMore_Click);
    ui::on(cmdUltraMore, &QPushButton::clicked, this, &frmFinal::cmdUltraMore_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmFinal::cmdSave_Click);
    ui::on(cmdDelete, &QPushButton::clicked, this, &frmFinal::cmdDelete_Click);
    ui::on(cmdExit, &QPushButton::clicked, this, &frmFinal::cmdExit_Click);

    // Registered last, when the grids and lists that the interface returns by reference exist.
    request_orders::setRequestForm(this);
}

frmFinal::~frmFinal() {
    // Runs before the base class deletes the child widgets, so the form is withdrawn while its
    // grids still exist.
    request_orders::clearRequestForm(this);
}

// The number boxes are filled before Show because activation loads the patient from them. If that
// load has already taken place, the loaded numbers equal the arguments and the check at the end
// does not load a second time.
void frmFinal::OpenFor(const QString& hospNum, const QString& idNum) {
    frmFinal& f = get();
    f.txtPno->setText(hospNum);
    f.txtId->setText(idNum);
    f.SSTab1->setCurrentIndex(0);
    f.Show(ui::vbModeless);
    // Showing an active window does not activate it again: load the new patient all the same.
    if (f.loadedHospNum_ != hospNum || f.loadedIdNum_ != idNum)
        f.LoadPatientInfo();
}

void frmFinal::Form_Load() {
    setUpLists();
    // The header boxes are read-only: staff start by ticking examinations in the first list.
    lstListLaboratory->setFocus();
}

void frmFinal::Form_Activate() {
    LoadPatientInfo();
}

// Runs at load and again from resetOrders, so it must bring a used form back to empty as well as
// set up a new one. A list source that fails throws out of here; setUpLists catches that,
// resetOrders lets it through to its caller.
void frmFinal::Form_Initialize() {
    // These values are shared through Module1 and outlive the order list, so they go back to "0"
    // here, or a choice made for former orders would carry over to the next.
    Module1.ExamSpecimenID = QStringLiteral("0");
    Module1.TransplantID = QStringLiteral("0");
    Module1.DialysisID = QStringLiteral("0");

    ui::FlexGrid& o = *mshflexOrders;
    o.hide();
    o.setRedraw(false);
    o.Clear();
    // One heading row and one blank row. An order list without orders therefore still has a row 1,
    // recognised by its empty code.
    o.setRows(2);
    o.setCols(request_orders::OrderCols);
    o.setFormatString(request_orders::OrderFormat);
    // A thirteenth of the grid's width plus 500: for 4875 twips that is 375 + 500 = 875. The
    // remarks column below takes the 500 off again and adds 3000, which makes 3375.
    const int w = static_cast<int>(std::nearbyint(ui::pxToTwips(o.width()) / 13.0 + 500));
    o.setColWidth(0, 1);
    o.setColWidth(request_orders::ocDescription, o.ColWidth(0) + 4000);
    for (int c : {request_orders::ocDept, request_orders::ocCode, request_orders::ocQty,
                  request_orders::ocSection, request_orders::ocStat})
        o.setColWidth(c, w);
    o.setColWidth(request_orders::ocRemarks, w - 500 + 3000);
    // Width 0 hides the bookkeeping columns while their text can still be read by column number.
    // The loop covers the whole range from ocList to ocPortable, so a column inserted between them
    // is hidden too.
    for (int c = request_orders::ocList; c <= request_orders::ocPortable; ++c)
        o.setColWidth(c, 0);
    o.setRedraw(true);
    o.show();

    ui::FlexGrid& p = *mshflexProfileList;
    p.Clear();
    p.setRows(2);
    p.setCols(5);
    p.setFormatString(request_orders::ProfileFormat);
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        p.setColWidth(c, widths[c]);

    // Naming a picker's list loads the picker (unshown).
    ui::CheckList* lists[] = {frmAudio::get().lstListAudio, frmHeart::get().lstListHS,
                              frmNuclear::get().lstListNuclear, frmPTFile::get().lstListPT,
                              frmRTfile::get().lstListRTS, frmCTfile::get().lstListCT,
                              frmNeuRoExams::get().lstListNeuro, lstListLaboratory, lstListXray, lstListUltra,
                              lstListOthers};
    // All eleven lists are emptied before the first one is read. If a read then fails, the lists
    // after it are empty instead of still showing old lines and ticks.
    for (ui::CheckList* l : lists)
        l->Clear();

    // Each list is filled as soon as it is read: a source that fails leaves the lists before it filled.
    using requests::ExamList;
    // The form's own four lists come before those of the pickers, so a picker source that cannot
    // be read does not cost the main page its examinations.
    const std::pair<ExamList, ui::CheckList*> fill[] = {{ExamList::Laboratory, lstListLaboratory},
                                                        {ExamList::Xray, lstListXray},
                                                        {ExamList::Ultra, lstListUltra},
                                                        {ExamList::Others, lstListOthers},
                                                        {ExamList::PT, frmPTFile::get().lstListPT},
                                                        {ExamList::CT, frmCTfile::get().lstListCT},
                                                        {ExamList::RTS, frmRTfile::get().lstListRTS},
                                                        {ExamList::Audio, frmAudio::get().lstListAudio},
                                                        {ExamList::HS, frmHeart::get().lstListHS},
                                                        {ExamList::Nuclear, frmNuclear::get().lstListNuclear},
                                                        {ExamList::Neuro, frmNeuRoExams::get().lstListNeuro}};
    for (const auto& [which, list] : fill) {
        // The lines are read before painting is switched off, so a failing read cannot leave the
        // list with its updates disabled.
        const std::vector<QString> lines = requests::ReadExamList(Module1.connection(), which);
        list->setUpdatesEnabled(false);
        for (const QString& line : lines)
            list->AddItem(line);
        list->setUpdatesEnabled(true);
    }
    CountRequests();
}

void frmFinal::setUpLists() {
    // A list source that cannot be read stops the set-up there: the lists filled before it keep their
    // lines, the later ones stay empty, and the error is told. The form opens, and loads its patient,
    // all the same.
    try {
        Form_Initialize();
    } catch (...) {
        // Called inside the handler, because the exception is the current one only here.
        ui::showCurrentError();
    }
}

// The pickers are unloaded first, since Form_Initialize names their lists and so loads them
// afresh. The heart and neuro pickers are not unloaded; their lists are just cleared and filled
// again.
void frmFinal::resetOrders() {
    frmPTFile::Unload();
    frmCTfile::Unload();
    frmRTfile::Unload();
    frmAudio::Unload();
    frmNuclear::Unload();
    Form_Initialize();
}

QString frmFinal::IdNumber() const {
    return txtId->text();
}
QString frmFinal::Room() const {
    return txtRoom->text();
}
QString frmFinal::RoomClassID() const {
    return roomClassID_;
}
// The grid belongs to the form: a reference to it, or to the other widgets returned below, must
// not be kept beyond the form's life.
ui::FlexGrid& frmFinal::Orders() {
    return *mshflexOrders;
}
ui::FlexGrid& frmFinal::ProfileList() {
    return *mshflexProfileList;
}
ui::CheckList& frmFinal::LaboratoryList() {
    return *lstListLaboratory;
}
ui::CheckList& frmFinal::OthersList() {
    return *lstListOthers;
}
void frmFinal::setNotesCaption(const QString& caption) {
    setCaption(caption);
}

// Counts the grid afresh instead of adding or subtracting one, so it has to be called after rows
// are added or removed. The request_orders prefix is needed: without it the name would mean this
// member, which takes no argument.
void frmFinal::CountRequests() {
    lblTotalRequests->setText(
        QString::number(request_orders::CountRequests(request_orders::FlexTextGrid(*mshflexOrders))));
}

// The name is the text of an order row's ocList column and has to match exactly, case included. A
// name that is not one of these three goes to the pickers, and the caller must be ready for a null
// result.
ui::CheckList* frmFinal::listNamed(const QString& name) {
    if (name == QLatin1String("lstListUltra"))
        return lstListUltra;
    if (name == QLatin1String("lstListXray"))
        return lstListXray;
    if (name == QLatin1String("lstListLaboratory"))
        return lstListLaboratory;
    return request_dialogs::pickerList(name);
}

// Works on the grid's current row and asks before changing anything; the blank row of an empty
// list is passed over without a question.
void frmFinal::mshflexOrders_DblClick() {
    using namespace request_orders;
    ui::FlexGrid& o = *mshflexOrders;
    const int row = o.Row();
    if (o.TextMatrix(row, ocCode).isEmpty())
        return;
    if (ui::MsgBox(QStringLiteral("This transaction will remove ") + o.TextMatrix(row, ocDescription).toUpper() +
                       QStringLiteral(" from the list. ") + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("Are you sure you want to continue?"),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    // The tick and the profile rows are dealt with while the order row still exists, since its
    // list name, index, text and code are read from it. When no list is found under the name, the
    // order is removed all the same.
    if (ui::CheckList* list = listNamed(o.TextMatrix(row, ocList)))
        request_orders::untickLine(*list, o.TextMatrix(row, ocIndex).toInt(), o.TextMatrix(row, ocString));
    // Only a laboratory row can be a profile.
    if (o.TextMatrix(row, ocDept).trimmed() == QLatin1String("LB"))
        request_orders::RemoveGridRowsByCode(o.TextMatrix(row, ocCode).trimmed(), *mshflexProfileList);
    // The wrapper works on the grid itself, not on a copy, so the row disappears from the screen.
    // From here on the row number may stand for another order.
    FlexTextGrid orders(o);
    RemoveOrderRow(orders, row);
    CountRequests();
}

// Takes the same path as a double-click, question included, so the button removes the current row
// and not a set of marked ones. The second count changes nothing when the user has answered No.
void frmFinal::cmdDelete_Click() {
    mshflexOrders_DblClick();
    CountRequests();
}

void frmFinal::cmdExit_Click() {
    Unload();
}
