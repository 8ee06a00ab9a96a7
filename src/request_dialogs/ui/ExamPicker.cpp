/*
 * Runs the seven examination pickers, modal windows whose ticked lines become rows of the request
 * form's order grid. The windows share PickerLogic and differ by their PickerSpec. A tick passes
 * the repeat checks, the remarks dialog and the pricing before its row is written; clearing the
 * tick removes the row. The whole text of the list line, kept in the row's ocString column, ties
 * the two together. The steps hand values on through CurrentLine, InOrders and the Module1 fields,
 * so their order matters.
 */
#include "request_dialogs/ui/ExamPicker.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/ExamLines.h"
#include "request_orders/OrderList.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestForm.h"
#include "request_orders/ui/RequestRoutines.h"

namespace request_dialogs {

using request_orders::FlexTextGrid;
using request_orders::RequestForm;
using request_orders::requestForm;
using request_orders::untickLine;
using Kind = PickerPricing::Kind;

namespace {

// The amount procedure shared by the pickers below, except PT, which names its own, and AU, which
// has no price.
constexpr const char* Nurse = "STATION..Nurse_GetExamAmount";

const PickerSpec PT{"PTExaminations",
                    5010, 7215, 60, 120, 4875, 6540, 3660, 6720, 1335, 435, "PT", "lstListPT",
                    {Kind::ByRateClass, "Clinical_Area..Generic_GetExamAmount", "Build_FIle..tbCoPTExam", "PtExamID"},
                    true, false, ""};
const PickerSpec CT{"CT Scan Examinations",
                    5475, 7080, 120, 90, 5235, 6270, 4200, 6540, 1155, 435, "CT", "lstListCT",
                    {Kind::ByRateClass, Nurse, "Build_FIle..tbCoCTExam", "CtExamID"},
                    true, false, ""};
const PickerSpec RT{"Pulmonary Examinations",
                    4845, 7380, 60, 60, 4755, 6810, 3420, 6900, 1395, 435, "PA", "lstListRTS",
                    {Kind::ByRateClass, Nurse, "Build_FIle..tbCoRtsExam", "RtsExamID"},
                    true, false, "MS Sans Serif"};
const PickerSpec NU{"Nuclear Medicine Examinations",
                    4845, 6945, 60, 120, 4755, 6270, 3660, 6480, 1155, 435, "NU", "lstListNuclear",
                    {Kind::ByRateClass, Nurse, "Build_FIle..tbCoNucExam", "NucExamID"},
                    true, false, ""};
// With Kind::None PickerAmount returns an empty text, so the procedure, table and column stay
// blank.
const PickerSpec AU{"Audiometry Examinations",
                    4845, 7110, 60, 60, 4755, 6540, 3660, 6660, 1155, 435, "AU", "lstListAudio",
                    {Kind::None, {}, {}, {}}, false, false, ""};
const PickerSpec HS{"Heart Station Examinations",
                    4620, 6930, 60, 120, 4515, 6270, 3420, 6480, 1155, 435, "HS", "lstListHS",
                    {Kind::ByRateClass, Nurse, "Build_FIle..tbCoHSExam", "HSExamID"},
                    true, false, ""};
// Kind::Procedure never reads the F rate, so no exam table or ID column is given.
const PickerSpec NE{"Neurology Examinations",
                    4815, 7080, 0, 0, 4755, 6540, 3600, 6600, 1155, 435, "NE", "lstListNeuro",
                    {Kind::Procedure, Nurse, {}, {}}, true, true, ""};

} // namespace

PickerLogic::PickerLogic(const PickerSpec& spec, QWidget* window, ui::CheckList* list, QLineEdit* deptBox)
    : spec_(spec), window_(window), list_(list), deptBox_(deptBox) {}

// Handles both directions of a click, since the list reports a tick and its removal through the
// same event. CurrentLine and InOrders are refreshed first because the helpers work from them.
// Each refusal after a tick goes through UncheckLine, so that no tick is left without an order
// row.
void PickerLogic::Click() {
    const int index = list_->ListIndex();
    if (index < 0)
        return;
    CurrentLine = list_->List(index);
    CheckExamInOrders();
    RequestForm& form = requestForm();
    // The click has already changed the tick: an unselected line here is one that was just
    // cleared.
    if (!list_->Selected(index)) {
        RemoveExamFromOrders();
        form.CountRequests();
        return;
    }
    const QString id = form.IdNumber();
    // The examination the line was written for: its code whole, for the checks, the price and the row.
    const request_orders::ExamLineFields exam = request_orders::ReadExamLine(CurrentLine);
    // The second check runs only if the first finds nothing, so the user is not asked about a
    // repeat that is refused anyway.
    if (request_orders::IsExamAlreadyRequested(id, exam.Code, spec_.DeptCode) ||
        request_orders::DeclineRepeatOfPostedExam(id, exam.Code, spec_.DeptCode)) {
        UncheckLine(index);
        return;
    }
    // The line already has its row; going on would ask for remarks again and order the examination
    // twice. The tick stays.
    if (InOrders)
        return;
    // Esc in the remarks dialog takes the tick back: a tick always has its order row.
    if (!frmRemarks::Ask(spec_.DeptCode, {}, window_)) {
        UncheckLine(index);
        return;
    }
    // Cleared first so that, if the pricing throws, the amount of the previous examination is not
    // left behind for a later row.
    Module1.ExamAmount.clear();
    Module1.ExamAmount = PickerAmount(Module1.connection(), spec_.Pricing, exam.Department, exam.Code, id,
                                      request_orders::PatientTypeOf(id), form.Room(), form.RoomClassID());
    // Comes after the remarks and the pricing, because AddOrderRow copies their results from
    // Module1 as they stand at that moment.
    AddOrderRow(index);
    form.CountRequests();
}

// Compares the whole line, not just the code, and stops at the first match. Row 0 is skipped, so a
// grid with no further rows leaves InOrders false.
void PickerLogic::CheckExamInOrders() {
    ui::FlexGrid& orders = requestForm().Orders();
    InOrders = false;
    for (int r = 1; r < orders.Rows() && !InOrders; ++r)
        InOrders = orders.TextMatrix(r, request_orders::ocString) == CurrentLine;
}

void PickerLogic::UncheckLine(int index) {
    untickLine(*list_, index, CurrentLine);
}

// Writes one row for CurrentLine, with a quantity of 1. Columns without a value are set to empty
// explicitly, so nothing depends on what NewOrderRow left in them.
void PickerLogic::AddOrderRow(int index) {
    using namespace request_orders;
    FlexTextGrid orders(requestForm().Orders());
    const ExamLineFields exam = ReadExamLine(CurrentLine);
    const int row = NewOrderRow(orders);
    auto put = [&](int col, const QString& text) { orders.setTextMatrix(row, col, text); };
    put(ocDept, exam.Department);
    put(ocCode, exam.Code);
    put(ocDescription, exam.Description);
    put(ocQty, QStringLiteral("1"));
    // A picker that does not write stat and amount leaves both cells empty, even when Module1
    // still holds values from another examination.
    put(ocAmount, spec_.WritesStatAndAmount ? Module1.ExamAmount : QString());
    put(ocSection, QString());
    put(ocStat, spec_.WritesStatAndAmount ? Module1.ExamStat : QString());
    put(ocRemarks, Module1.ExamRemarks);
    // The list's name, its line and its index are stored together, so the row can be traced back
    // to its tick; pickerList turns the name into the control.
    put(ocList, spec_.ListName);
    put(ocString, CurrentLine);
    put(ocIndex, QString::number(index));
    put(ocSpecimen, Module1.ExamSpecimenID);
    put(ocTransplant, Module1.TransplantID);
    put(ocDialysis, Module1.DialysisID);
    put(ocAMPickUp, Module1.AMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    put(ocReason, Module1.ProcedureReason);
    put(ocSpare1, QString());
    put(ocSpare2, QString());
}

// Removes the first row that carries CurrentLine and does nothing when there is none. One removal
// is enough, as Click adds no second row for a line already in the orders.
void PickerLogic::RemoveExamFromOrders() {
    FlexTextGrid orders(requestForm().Orders());
    const int rows = orders.Rows();
    for (int r = 1; r < rows; ++r) {
        if (orders.TextMatrix(r, request_orders::ocString) != CurrentLine)
            continue;
        request_orders::RemoveOrderRow(orders, r); // the only row is blanked in every column
        // Leaving at once also matters for the loop: the row count was read before the removal and
        // may no longer hold.
        return;
    }
}

// Renews this department's entry in the form's list of others, then hides the window. The hidden
// department box holds the entry's text; the comparison ignores blanks around it, but the text put
// back is the box's own.
void PickerLogic::Close() {
    ui::CheckList& others = requestForm().OthersList();
    const QString box = deptBox_->text();
    // Read once: every removal is followed by an addition, so the number of entries stays the
    // same.
    const int count = others.ListCount();
    for (int i = 0; i < count; ++i) {
        if (others.List(i).trimmed() != box.trimmed())
            continue;
        others.RemoveItem(i);
        others.AddItem(box);
        others.viewport()->update();
    }
    static_cast<ui::FormBase*>(window_)->Hide();
}

// Applies a spec to controls that already exist and connects them to the logic. The handlers
// capture logic by reference, so it must live as long as the list and the button can raise events.
void buildPicker(QWidget* window, const PickerSpec& spec, ui::CheckList* list, QPushButton* close,
                 QLineEdit* deptBox, PickerLogic& logic) {
    window->setWindowTitle(spec.Caption);
    window->setWindowFlags(spec.TitleCloseBox
                               ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint
                               : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!spec.ButtonFont.isEmpty())
        ui::setFont(window, spec.ButtonFont, 9.75);
    ui::setSize(window, spec.Width, spec.Height);
    // Fixes the size just set from the spec, so this has to follow setSize.
    window->setFixedSize(window->size());
    list->setSorted(true);
    // The code at the end of each line lies beyond the list's width, as it always did.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::setFont(list, QStringLiteral("Courier New"), 9.75);
    ui::place(list, spec.ListLeft, spec.ListTop, spec.ListWidth, spec.ListHeight);
    // The button gets its own smaller size after the window's font of 9.75; without a font name in
    // the spec both keep their defaults.
    if (!spec.ButtonFont.isEmpty())
        ui::setFont(close, spec.ButtonFont, 8.25);
    ui::place(close, spec.CloseLeft, spec.CloseTop, spec.CloseWidth, spec.CloseHeight);
    ui::place(deptBox, 0, 0, 2055, 315);
    // Never shown to the user: the box only carries the text that Close looks for.
    deptBox->hide();
    ui::on(list, &ui::CheckList::Click, window, [&logic] { logic.Click(); });
    ui::on(close, &QPushButton::clicked, window, [&logic] { logic.Close(); });
}

// Closing from the title bar takes the same path as the Close button, so the entry in the others
// list is renewed there too.
void pickerCloseBox(PickerLogic& logic) {
    ui::guarded([&logic] { logic.Close(); })();
}

// The names must match the ListName of the specs, which is what AddOrderRow stores in ocList. An
// unknown name gives null, so callers have to test the result.
ui::CheckList* pickerList(const QString& listName) {
    if (listName == QLatin1String("lstListPT"))
        return frmPTFile::get().lstListPT;
    if (listName == QLatin1String("lstListCT"))
        return frmCTfile::get().lstListCT;
    if (listName == QLatin1String("lstListRTS"))
        return frmRTfile::get().lstListRTS;
    if (listName == QLatin1String("lstListNuclear"))
        return frmNuclear::get().lstListNuclear;
    if (listName == QLatin1String("lstListAudio"))
        return frmAudio::get().lstListAudio;
    if (listName == QLatin1String("lstListHS"))
        return frmHeart::get().lstListHS;
    if (listName == QLatin1String("lstListNeuro"))
        return frmNeuRoExams::get().lstListNeuro;
    return nullptr;
}

// Goes by the department code of the specs, which is not always the form's name: frmRTfile answers
// to "PA". Other codes give null, and showPicker then opens nothing.
QLineEdit* pickerDeptBox(const QString& deptCode) {
    if (deptCode == QLatin1String("PT"))
        return frmPTFile::get().txtPtDept;
    if (deptCode == QLatin1String("CT"))
        return frmCTfile::get().txtCtdept;
    if (deptCode == QLatin1String("PA"))
        return frmRTfile::get().txtRTdept;
    if (deptCode == QLatin1String("NU"))
        return frmNuclear::get().txtNUDept;
    if (deptCode == QLatin1String("AU"))
        return frmAudio::get().txtAUDept;
    if (deptCode == QLatin1String("HS"))
        return frmHeart::get().txtHSDept;
    if (deptCode == QLatin1String("NE"))
        return frmNeuRoExams::get().txtNEDept;
    return nullptr;
}

void showPicker(const QString& deptCode, QWidget* owner) {
    QLineEdit* box = pickerDeptBox(deptCode);
    if (!box)
        return;
    // The box serves as the way to its form: window() climbs to the top-level widget, which must
    // be a FormBase for this cast to hold.
    static_cast<ui::FormBase*>(box->window())->Show(ui::vbModal, owner);
}

} // namespace request_dialogs

using request_dialogs::buildPicker;

namespace {
// Fills the form's own pointers through the references, so it has to run before init is handed
// them. The form is the Qt parent of all three controls and deletes them with itself.
template <class W> void makeControls(W* w, ui::CheckList*& list, QPushButton*& close, QLineEdit*& box) {
    list = new ui::CheckList(w);
    close = new QPushButton(QStringLiteral("&Close"), w);
    box = new QLineEdit(w);
}
} // namespace

frmPTFile::frmPTFile() {
    makeControls(this, lstListPT, cmdPTExit, txtPtDept);
    init(request_dialogs::PT, lstListPT, cmdPTExit, txtPtDept);
}

frmCTfile::frmCTfile() {
    makeControls(this, lstListCT, cmdCtexit, txtCtdept);
    init(request_dialogs::CT, lstListCT, cmdCtexit, txtCtdept);
}

// Sets the remarks dialog's shared department when the form loads; Click also passes the
// department to Ask at each tick.
void frmCTfile::Form_Load() {
    frmRemarks::DeptID = QStringLiteral("CT");
}

frmRTfile::frmRTfile() {
    makeControls(this, lstListRTS, cmdRTExit, txtRTdept);
    init(request_dialogs::RT, lstListRTS, cmdRTExit, txtRTdept);
}

frmNuclear::frmNuclear() {
    makeControls(this, lstListNuclear, cmdNUexit, txtNUDept);
    init(request_dialogs::NU, lstListNuclear, cmdNUexit, txtNUDept);
}

frmAudio::frmAudio() {
    makeControls(this, lstListAudio, cmdAUexit, txtAUDept);
    init(request_dialogs::AU, lstListAudio, cmdAUexit, txtAUDept);
}

frmHeart::frmHeart() {
    makeControls(this, lstListHS, cmdHSexit, txtHSDept);
    init(request_dialogs::HS, lstListHS, cmdHSexit, txtHSDept);
}

frmNeuRoExams::frmNeuRoExams() {
    makeControls(this, lstListNeuro, cmdNEexit, txtNEDept);
    init(request_dialogs::NE, lstListNeuro, cmdNEexit, txtNEDept);
}
