/*
 * Connects the database checks and grid routines to the windows: flex grids are wrapped as text
 * grids, the work is done on Module1's connection, and the outcome is shown in a message box where
 * the user must know. When one of the Is... checks returns true, its warning has already been
 * shown, so callers need only stop. The routines for notes and for putting orders back need a
 * registered request form, since requestForm() throws without one.
 */
#include "request_orders/ui/RequestRoutines.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "request_orders/OrderList.h"
#include "request_orders/PatientNotes.h"
#include "request_orders/Profiles.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestForm.h"

namespace request_orders {

int FlexTextGrid::Rows() const {
    return g_.Rows();
}
int FlexTextGrid::Cols() const {
    return g_.Cols();
}
QString FlexTextGrid::TextMatrix(int row, int col) const {
    return g_.TextMatrix(row, col);
}
void FlexTextGrid::setTextMatrix(int row, int col, const QString& text) {
    g_.setTextMatrix(row, col, text);
}
void FlexTextGrid::AddRow() {
    g_.setRows(g_.Rows() + 1);
}
// No check is made here that another data row remains; callers must blank the only row instead of
// removing it.
void FlexTextGrid::RemoveRow(int row) {
    g_.RemoveItem(row);
}

bool IsExamAlreadyRequested(const QString& idNum, const QString& itemCode, const QString& deptCode) {
    const auto time = OpenRequestTime(Module1.connection(), idNum, itemCode, deptCode);
    if (!time)
        return false;
    ui::MsgBox(AlreadyRequestedMessage(*time), ui::vbOKOnly, QStringLiteral("Message"));
    return true;
}

// Without a posting today no question is asked and the answer is false. Yes is the default button,
// so pressing Enter goes on with the repeat.
bool DeclineRepeatOfPostedExam(const QString& idNum, const QString& itemCode, const QString& deptCode) {
    const auto time = ProcessedTodayTime(Module1.connection(), idNum, itemCode, deptCode);
    if (!time)
        return false;
    return ui::MsgBox(RepeatQuestion(*time), ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton1,
                      QStringLiteral("Message ")) == ui::vbNo;
}

bool LoadProfileExams(const QString& profileCode, ui::FlexGrid& profiles) {
    FlexTextGrid g(profiles);
    // The connection and the wrapped grid select the overload that does the work; the wrapper
    // holds a reference, so new rows land directly in the window's grid.
    return request_orders::LoadProfileExams(Module1.connection(), profileCode, g);
}

bool IsOrderInProfile(ui::FlexGrid& profiles, ui::FlexGrid& orders, int codeCol) {
    const auto member = FindOrderInProfile(FlexTextGrid(profiles), FlexTextGrid(orders), codeCol);
    if (!member)
        return false;
    ui::MsgBox(OrderInProfileMessage(*member), ui::vbExclamation, QStringLiteral("Notification"));
    return true;
}

void RemoveProfileExamsFromOrders(ui::FlexGrid& profiles, ui::FlexGrid& orders, int codeCol) {
    FlexTextGrid o(orders);
    // The form is looked up inside the callback, so it is needed only once a row is actually given
    // back.
    request_orders::RemoveProfileExamsFromOrders(
        FlexTextGrid(profiles), o, codeCol, [](int index, const QString& line) {
            request_orders::untickLine(request_orders::requestForm().LaboratoryList(), index, line);
        });
}

void PutBackOrders(const GridCopy& copy) {
    RequestForm& form = requestForm();
    FlexTextGrid orders(form.Orders());
    // Restoring comes first, because the loop below reads the restored rows to learn which lines
    // to tick.
    RestoreGrid(orders, copy);
    ui::CheckList& lab = form.LaboratoryList();
    for (int r = 1; r < orders.Rows(); ++r) {
        if (orders.TextMatrix(r, ocList) != QLatin1String("lstListLaboratory"))
            continue;
        const QString line = orders.TextMatrix(r, ocString);
        // The line is sought by its text, not by a stored index, because untickLine removes and
        // re-adds lines and can shift them. The first match is ticked and a line no longer in the
        // list is passed over.
        for (int i = 0; i < lab.ListCount(); ++i)
            if (lab.List(i) == line) {
                lab.setSelected(i, true);
                break;
            }
    }
    form.CountRequests();
}

bool IsExamInProfile(const QString& code, ui::FlexGrid& profiles) {
    const auto member = FindExamInProfile(code, FlexTextGrid(profiles));
    if (!member)
        return false;
    ui::MsgBox(ExamInProfileMessage(*member), ui::vbExclamation, QStringLiteral("Notification"));
    return true;
}

void RemoveGridRowsByCode(const QString& profileCode, ui::FlexGrid& profiles) {
    FlexTextGrid g(profiles);
    request_orders::RemoveGridRowsByCode(profileCode, g);
}

void LoadOtherInfo() {
    request_orders::RequestForm& form = request_orders::requestForm();
    const PatientNotes notes = LoadPatientNotes(Module1.connection(), form.IdNumber());
    // A patient without details has no marks: never keep another patient's.
    Module1.TransplantID = notes.Found ? notes.TransplantID : QStringLiteral("0");
    Module1.DialysisID = notes.Found ? notes.DialysisID : QStringLiteral("0");
    form.setNotesCaption(notes.Caption);
}

// The marks come from Module1 but the patient from the form. LoadOtherInfo must have run for the
// form's present patient first, or marks left from another patient would be stored under this ID
// number.
void SaveOtherInfo() {
    request_orders::SaveOtherInfo(Module1.connection(), request_orders::requestForm().IdNumber(),
                                  Module1.TransplantID, Module1.DialysisID);
}

} // namespace request_orders
