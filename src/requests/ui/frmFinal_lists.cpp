// Ordering from the request form's laboratory, x-ray and ultrasound lists.
#include "requests/ui/frmFinal.h"

#include "core/Module1.h"
#include "core/PatientAccount.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/ExamLines.h"
#include "request_orders/OrderList.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestRoutines.h"

#include <optional>

// One row describes one list box, so that listClick can serve the laboratory, x-ray and ultrasound
// lists with the same code. The two member pointers are resolved there: this->*spec.list gives the
// widget, and Admission.*spec.flag gives the patient's flag for that department. listName is
// written into the order row and compared again in RemoveCodeFromOrders, so the names here and the
// literals there must stay the same.
struct frmFinal::ListSpec {
    ui::CheckList* frmFinal::*list;
    const char* dept;
    const char* listName;
    const char* clearedBy;   // first part of the cleared message
    bool Karbeno::clsAdmission::*flag;
    const char* chargeWords; // of the cash-basis message
};

namespace {

// Declared ahead because the click handlers stand before the table. The definition has to stay in
// an unnamed namespace of the same source file, or the two would be different functions.
const frmFinal::ListSpec* specs();

void message(const QString& text, int icon) {
    ui::MsgBox(text, icon, QStringLiteral("Message"));
}

} // namespace

void frmFinal::lstListLaboratory_Click() {
    listClick(specs()[0]);
}
void frmFinal::lstListXray_Click() {
    listClick(specs()[1]);
}
void frmFinal::lstListUltra_Click() {
    listClick(specs()[2]);
}

namespace {
const frmFinal::ListSpec* specs() {
    // The handlers pick rows by position (0 laboratory, 1 x-ray, 2 ultrasound), so a reordered
    // table would send a click to the wrong list. Being static, the rows outlive the call that
    // returns a pointer to them.
    static const frmFinal::ListSpec s[] = {
        {&frmFinal::lstListLaboratory, "LB", "lstListLaboratory",
         "Patient is already cleared by (Laboratory Department). ", &Karbeno::clsAdmission::OkeyLab,
         "for ( Laboratory Charges ) by the Billing Officer. "},
        {&frmFinal::lstListXray, "XR", "lstListXray", "Patient is already cleared by (Xray Department). ",
         &Karbeno::clsAdmission::OkeyXray, "for ( Xray Charges ) by the Billing Officer. "},
        {&frmFinal::lstListUltra, "US", "lstListUltra", "Patient is already cleared by (Ultrasound Department). ",
         &Karbeno::clsAdmission::OkeyUltra, "for ( Ultrasound Charges ) by the Billing Officer. "},
    };
    return s;
}
} // namespace

// A refused click gives the line back the tick it had before, so a tick and its order row agree.
void frmFinal::revertTick(ui::CheckList* list, int index) {
    // The click has already changed the tick when this runs, so Selected gives the new state. A
    // line that is ticked now was unticked before and loses its tick; one that is unticked now
    // gets its tick back.
    if (list->Selected(index))
        request_orders::untickLine(*list, index, list->List(index));
    else
        list->setSelected(index, true);
}

void frmFinal::listClick(const ListSpec& spec) {
    using namespace request_orders;
    // Emptied before the first return, so a click refused early leaves no code of an earlier line
    // behind.
    CurrentExamCode.clear();
    ui::CheckList* list = this->*spec.list;
    const int index = list->ListIndex();
    if (index < 0)
        return;
    // This is the state after the click: true asks for an order, false takes one back. It is read
    // once here, before revertTick can change it.
    const bool ticked = list->Selected(index);
    const QString line = list->List(index);
    const QString dept = QString::fromLatin1(spec.dept);
    // Nothing is ordered while no patient is loaded.
    if (!patientLoaded_) {
        revertTick(list, index);
        return;
    }
    db::Connection& conn = Module1.connection();
    const QString id = txtId->text();
    const bool inPatient = !IsOutPatientID(id);

    // This check and the two account checks below stand before the split on ticked, so they refuse
    // the removal of an order as well as a new one.
    if (PatientAccount::IsClearedByDepartment(conn, id, dept)) {
        ui::MsgBox(QString::fromLatin1(spec.clearedBy) + QStringLiteral("If you have requests to make, notify the Billing staff") +
                       QStringLiteral(" immediately for further instructions....."),
                   ui::vbInformation, QStringLiteral("Message"));
        revertTick(list, index);
        return;
    }
    // The patient's own admission or visit is read again (never the one another window looked up).
    Karbeno::clsPatientSearch& search = *Module1.PatientSearch;
    // This has to run before the cash-basis test, which reads the flag from the Admission of the
    // same search object.
    if (PatientAccount::IsClosed(search, id, txtPno->text(), inPatient ? QStringLiteral("I") : QStringLiteral("O"))) {
        message(QStringLiteral("The patient's account has already been closed . ") +
                    QStringLiteral("If you have charges to make, notify the Billing staff") +
                    QStringLiteral(" immediately for further instructions....."),
                ui::vbExclamation);
        revertTick(list, index);
        return;
    }
    // Only an in-patient can be refused here. With the x-ray row, for example, an in-patient whose
    // OkeyXray is false gets the x-ray charge message, while an out-patient goes on whatever the
    // flag holds.
    if (inPatient && !(search.Admission.*spec.flag)) {
        message(QStringLiteral("The patient's account has been placed under cash basis ") +
                    QString::fromLatin1(spec.chargeWords) +
                    QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further "
                                   "instructions."),
                ui::vbExclamation);
        revertTick(list, index);
        return;
    }

    // The examination the line was written for: its code whole, for the checks, the price and the row.
    const ExamLineFields exam = ReadExamLine(line);
    // CheckCodeInOrders and RemoveCodeFromOrders take no arguments: they work from these two
    // members, which must therefore be set before either is called.
    CurrentListLine = line;
    CurrentExamCode = exam.Code;
    const bool lab = dept == QLatin1String("LB");
    // An untick ends here, before the checks for repeats, which matter only to a new order. For a
    // laboratory line the rows held under its code in the profile list go too; left there, they
    // could make IsExamInProfile refuse a later tick.
    if (!ticked) {
        if (lab)
            request_orders::RemoveGridRowsByCode(CurrentExamCode, *mshflexProfileList);
        RemoveCodeFromOrders();
        CountRequests();
        return;
    }
    // Only sets ExamInOrders; the answer is used further down, after the checks for an earlier
    // request have had their say.
    CheckCodeInOrders();
    // The second check is reached only when the first finds nothing, so one click is not refused
    // by both.
    if (request_orders::IsExamAlreadyRequested(id, CurrentExamCode, dept) ||
        request_orders::DeclineRepeatOfPostedExam(id, CurrentExamCode, dept)) {
        revertTick(list, index);
        return;
    }
    if (ExamInOrders) {
        message(QStringLiteral("Examination is already in the Orders List!"), ui::vbExclamation);
        revertTick(list, index);
        return;
    }
    bool profile = false;
    std::optional<GridCopy> ordersBefore; // before a profile took its members out
    if (lab) {
        // A laboratory code ends in one of three ways. If it is a profile, its members are loaded
        // and any of them already ordered singly are taken out of the orders. If it is no profile
        // but belongs to one already loaded, the tick is refused. Otherwise it is ordered as a
        // plain examination.
        profile = request_orders::LoadProfileExams(CurrentExamCode, *mshflexProfileList);
        if (profile) {
            if (request_orders::IsOrderInProfile(*mshflexProfileList, *mshflexOrders, ocCode)) {
                // The copy must be taken before the next line removes the rows, since it is what a
                // cancelled remarks window restores. It stays empty when no member was in the
                // orders, and then nothing is put back.
                ordersBefore = CopyGrid(FlexTextGrid(*mshflexOrders));
                request_orders::RemoveProfileExamsFromOrders(*mshflexProfileList, *mshflexOrders, ocCode);
            }
        } else if (request_orders::IsExamInProfile(CurrentExamCode, *mshflexProfileList)) {
            revertTick(list, index);
            return;
        }
    }

    const QString& code = exam.Code;
    if (!frmRemarks::Ask(dept, code, this)) {
        // Esc ends the click: no row, the tick taken back, the profile's members released again and the
        // member rows it took out put back with their ticks.
        if (profile)
            request_orders::RemoveGridRowsByCode(CurrentExamCode, *mshflexProfileList);
        revertTick(list, index);
        if (ordersBefore)
            request_orders::PutBackOrders(*ordersBefore);
        // Counted again because the profile may have taken rows out and PutBackOrders may have
        // returned them.
        CountRequests();
        return;
    }

    // Emptied before the lookup, so that a lookup which throws leaves no price of an earlier
    // examination.
    Module1.ExamAmount.clear();
    const auto amount = GetExamAmount(conn, exam.Department, roomClassID_, code);
    // An examination without a price gets an empty amount, not a zero, so the two can be told
    // apart in the order row.
    Module1.ExamAmount = amount ? AmountText(*amount) : QString();

    FlexTextGrid orders(*mshflexOrders);
    // The row is added only after the last point at which the click can be refused, so no refusal
    // has to remove a half-filled row.
    const int row = NewOrderRow(orders);
    auto put = [&](int col, const QString& text) { orders.setTextMatrix(row, col, text); };
    // The department comes from the line itself, not from spec.dept, because the search and the
    // removal also compare with the department read from the line.
    put(ocDept, exam.Department);
    put(ocCode, code);
    put(ocDescription, exam.Description);
    put(ocQty, QStringLiteral("1"));
    put(ocAmount, Module1.ExamAmount);
    put(ocSection, exam.Section);
    put(ocStat, Module1.ExamStat);
    put(ocRemarks, Module1.ExamRemarks);
    // The list name, the line's text and its index record where the order came from.
    // RemoveCodeFromOrders uses the name to leave alone a row that another list made.
    put(ocList, QString::fromLatin1(spec.listName));
    put(ocString, CurrentListLine);
    put(ocIndex, QString::number(index));
    put(ocSpecimen, Module1.ExamSpecimenID);
    put(ocTransplant, Module1.TransplantID);
    put(ocDialysis, Module1.DialysisID);
    put(ocAMPickUp, Module1.AMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    put(ocPortable, Module1.UsePortable ? QStringLiteral("1") : QStringLiteral("0"));
    put(ocReason, Module1.ProcedureReason);
    CountRequests();
}

// Whether the examination of the clicked line (its department and code) stands in the order list.
void frmFinal::CheckCodeInOrders() {
    // Orders start at row 1, so a result of 0 or less means not found.
    ExamInOrders = request_orders::FindOrder(request_orders::FlexTextGrid(*mshflexOrders),
                                             request_orders::ReadExamLine(CurrentListLine).Department,
                                             CurrentExamCode) > 0;
}

// Takes out the order row that the clicked line's tick made: its list, department and code.
void frmFinal::RemoveCodeFromOrders() {
    using namespace request_orders;
    FlexTextGrid orders(*mshflexOrders);
    const QString dept = ReadExamLine(CurrentListLine).Department;
    // Stops at the first match: removing a row moves the ones below it, and the loop would go on
    // with stale row numbers.
    for (int r = 1; r < orders.Rows(); ++r) {
        if (orders.TextMatrix(r, ocCode).trimmed() != CurrentExamCode.trimmed() ||
            orders.TextMatrix(r, ocDept).trimmed() != dept)
            continue;
        const QString list = orders.TextMatrix(r, ocList);
        // A row with no list name is accepted; a named one must carry the name of the list for
        // this department. For an LB line, a row marked lstListLaboratory or left blank is
        // removed, and one marked lstListXray is passed over. A department other than LB and XR is
        // taken as ultrasound.
        if (!list.isEmpty() && list != QLatin1String(dept == QLatin1String("LB")   ? "lstListLaboratory"
                                                     : dept == QLatin1String("XR") ? "lstListXray"
                                                                                   : "lstListUltra"))
            continue;
        RemoveOrderRow(orders, r);
        return;
    }
}
