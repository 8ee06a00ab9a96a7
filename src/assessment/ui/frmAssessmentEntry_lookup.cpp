// The item look-up of the code column: the examination lists, other revenues with their prices by
// account, place and class, medicines and supplies; the duplicate tests and the stock query.
#include "assessment/ui/frmAssessmentEntry.h"

#include "assessment/AssessmentEntry.h"
#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/FoundItem.h"
#include "charging/PricingHelpers.h"
#include "charging/RatePremiums.h"
#include "core/Module1.h"
#include "core/MainWindow.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"

namespace {

bool isOneOf(const QString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

} // namespace

// True means a list item now fills the row. A find of the drug search alone also gives false and
// is told apart by DrugFound. A missing current record empties the caller's code without a
// message; another error is shown.
bool frmAssessmentEntry::LookupItem(QString& code) {
    // A look-up that finds nothing must not leave the flag of an earlier medicine set; one that stops
    // leaves the row without an item rather than half priced.
    DrugFound = false;
    try {
        return lookupItem(code);
    } catch (const db::NoCurrentRecord&) {
        // No current record: the code is given up and the look-up ends.
        code.clear();
        clearItem();
        return false;
    } catch (const std::exception& e) {
        ui::MsgBox(ui::errorText(e), ui::vbCritical);
        clearItem();
        return false;
    }
}

// Blanks the item's cells but not its code, and calls SumGrossAmount last, once the amount is
// gone. On a row with neither price nor amount it does nothing, so a caller that wants the name
// gone there must blank it itself.
void frmAssessmentEntry::clearItem() {
    if (cell(colPrice).isEmpty() && cell(colAmount).isEmpty())
        return; // no item priced yet: the revenue's name stays
    for (int col : {colParticular, colPrice, colAmount, colPriceFlag, colSpecimen, colLabSection})
        setCell(col, QString());
    SumGrossAmount();
}

// Two searches run in turn: the list that the department points to, whose result is held in
// locals, then the drug search, which writes straight into the row. The locals are written after
// the duplicate test, so a list item replaces the code, name and price of a drug found in the same
// pass.
bool frmAssessmentEntry::lookupItem(QString& code) {
    db::Connection& c = Module1.connection();
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    const QString department = cell(colDepartment);
    search.SearchMode = true;
    // The department is set here before any search; the HMO rate question further down reads it
    // back from RowRevenueID.
    search.OtherSectionID = department;
    Module1.RowRevenueID = department;

    bool found = false;
    QString itemCode, description;
    Money price;
    bool zeroRate = false;
    // The zero test and BasePrice both use the rate before any premium: a base of 0.00 sets
    // zeroRate, and a base of 100.00 leaves BasePrice at 100 whatever ApplyRatePremium returns.
    auto settlePrice = [&](Money basePrice) {
        zeroRate = basePrice.isZero();
        DrugFound = false;
        Module1.BasePrice = basePrice.toDouble();
        price = Module1.AllowNewStatRate ? charging::ApplyRatePremium(c, basePrice) : basePrice;
    };

    const int kind = charging::SearchKindOf(department);
    if (kind != Vistrel::csOtherRevenue) {
        // The nine examination lists.
        if (search.SearchListing(code, kind)) {
            const charging::FoundItem exam = charging::FoundItemOf(search, kind);
            found = true;
            itemCode = exam.code;
            description = exam.description;
            // The rates run by letter from index 0, so G is index 6.
            settlePrice(Module1.AllowAssessmentRateG ? exam.rates.rate[6] : exam.rates.rate[0]); // RateG or RateA
            if (kind == Vistrel::csLaboratory)
                Module1.LabSectionID = search.LABExamRecord.LabSectionID;
        }
        // A laboratory code that no list has keeps the specimen and section of what was typed; a found
        // one has them settled once, for the found code, when the row is filled.
        if (kind == Vistrel::csLaboratory && !found && Module1.AllowShowLabSpecimen) {
            settleSpecimen(cell(colCode));
            setCell(colLabSection, charging::GetLabSectionID(c, cell(colCode)));
        }
    } else if (isOneOf(department, {"PH", "DA", "MN", "LM", "LC", "RS", "UR"})) {
        // These departments skip the other-revenue list and leave found false. PH and UR reach the
        // drug search only when the row has a location; the other five go there in any case. DZ is
        // not among them: it is looked up in the list first and then as a drug.
        DrugFound = false;
    } else if (search.SearchListing(code, Vistrel::csOtherRevenue)) {
        const Vistrel::clsOtherRevenue& r = search.OtherRevenueRecord;
        found = true;
        itemCode = r.ResultCode;
        description = r.OtherRevenue;
        const QString idNum = txtIdnum->text().trimmed();
        charging::OtherRevenuePatient patient;
        // An id number ending in a capital B marks an outpatient: "1234B" does, "1234" and "1234b"
        // do not.
        patient.outPatient = idNum.endsWith(QLatin1Char('B'));
        patient.roomClass = RoomClassID;
        patient.socializedHmo = Module1.AllowHmoSocializedPricing;
        // The questions are callbacks, so a database query runs only if OtherRevenuePrice asks it.
        // They capture locals by reference, so itemCode has to be set before the call.
        charging::OtherRevenueQuestions ask;
        ask.isHmoAccount = [&] { return charging::IsHMOAccount(c, idNum); };
        ask.isErPatient = [&] { return charging::IsERPatient(c, idNum); };
        ask.isInIcu = [&] { return charging::IsInICU(c, idNum); };
        ask.hmoRate = [&](const QString& cls) {
            return charging::GetOtherRevenueHMORate(c, itemCode, cls, Module1.RowRevenueID);
        };
        ask.hmoIcuRate = [&] { return charging::GetPTExamHMOIcuRate(c, itemCode, QStringLiteral("HmoICURate")); };
        ask.icuRate = [&] { return charging::GetPTExamIcuRate(c, itemCode, QStringLiteral("ICURate")); };
        const Money baseRate = Module1.AllowAssessmentRateG ? r.RateG : r.RateA;
        settlePrice(assessment::OtherRevenuePrice(charging::RatesOf(r), baseRate, patient, ask));
    }

    // Medicines and supplies, whatever the lists found.
    const QString location = cell(colLocation);
    bool searchDrug = false;
    // These departments open the drug list for any entry, even with a blank location; what
    // ShowList returns replaces the typed text and is then searched.
    if (isOneOf(department, {"DA", "RS", "DZ", "MN", "LC", "LM"})) {
        Module1.LocationID = location;
        txtEntry->setText(Module1.DrugList->ShowList(txtEntry->text(), false, Module1.LocationID));
        searchDrug = true;
    } else if (!location.isEmpty()) {
        Module1.LocationID = location;
        // Here a typed number is taken as the code itself: "1045" goes straight to the search,
        // while "para" or "0" has a value of 0 and opens the list.
        if (fmt::Val(txtEntry->text()) <= 0)
            txtEntry->setText(Module1.DrugList->ShowList(txtEntry->text(), false, Module1.LocationID));
        searchDrug = true;
    }
    if (searchDrug) {
        Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
        const bool drugFound = DrugSearchWithIdNum
                                   ? drug.SearchDrug(txtEntry->text(), Module1.LocationID, db::Value(), txtIdnum->text())
                                   : drug.SearchDrug(txtEntry->text(), Module1.LocationID);
        if (!drugFound) {
            ui::MsgBox(QStringLiteral("Code Not Exists!"), ui::vbOKOnly);
        } else {
            txtEntry->setText(drug.DrugCode);
            if (Check_Code(txtEntry->text())) {
                ui::MsgBox(QStringLiteral("Can't charge the same Medicine/Supply !"), ui::vbOKOnly);
                clearItem();
                // clearItem returns early on a row without price and amount, so the name is
                // blanked here as well.
                setCell(colParticular, QString());
            } else {
                setCell(colCode, drug.DrugCode);
                setCell(colParticular, drug.DrugName);
                setCell(colPrice, drug.Invent.SellingPriceOut.toPlain());
                setCell(colWithItems, Module1.LocationID);
            }
            DrugFound = true;
        }
    }

    // A code found nowhere holds no item: nothing of an item typed over before stays to be saved.
    if (!found) {
        // A drug just written has DrugFound set, and its cells must survive although no list item
        // was found.
        if (!DrugFound)
            clearItem();
        return false;
    }
    if (ExamAlreadyEntered(grdTable->Row(), cell(colDepartment), itemCode)) {
        ui::MsgBox(QStringLiteral("Exam already selected."), ui::vbExclamation, QStringLiteral("Assessment"));
        txtEntry->setText(QString());
        // The edited column is blanked separately, since clearItem does not touch the code.
        setCell(grdTable->Col(), QString());
        clearItem();
        EnterCell();
        return false;
    }
    setCell(colCode, itemCode);
    setCell(colParticular, description);
    setCell(colPrice, price.toString(QStringLiteral("0.00")));
    // Decided by the base rate, not by the price shown.
    setCell(colPriceFlag, zeroRate ? QStringLiteral("Y") : QStringLiteral("N"));
    if (cell(colDepartment) == QLatin1String("LB") && Module1.AllowShowLabSpecimen) {
        // Works from the code cell, so it has to follow the write of the found code above.
        settleSpecimen(cell(colCode));
        setCell(colLabSection, charging::GetLabSectionID(c, cell(colCode)));
    }
    return true;
}

void frmAssessmentEntry::HideCellEditor() {
    txtEntry->hideEditor();
}

// Compares with the other rows of the current row's department, ignoring blanks around both
// values: "101 " counts as "101". The same code under another department is no duplicate.
bool frmAssessmentEntry::Check_Code(const QString& code) const {
    const int current = grdTable->Row();
    const QString department = grdTable->TextMatrix(current, colDepartment).trimmed();
    // Every other data row, the last one included: a duplicate there is as much a duplicate.
    for (int i = grdTable->FixedRows(); i < grdTable->Rows(); ++i) {
        if (i == current)
            continue;
        if (grdTable->TextMatrix(i, colDepartment).trimmed() == department &&
            grdTable->TextMatrix(i, colCode).trimmed() == code.trimmed())
            return true;
    }
    return false;
}

// Unlike Check_Code it compares without trimming, and the caller gives row and department. Passing
// the row being edited keeps it from matching itself. The loop ends at the first match.
bool frmAssessmentEntry::ExamAlreadyEntered(int row, const QString& department, const QString& code) {
    grdTable->setRedraw(false);
    bool entered = false;
    for (int i = grdTable->FixedRows(); i < grdTable->Rows() && !entered; ++i)
        entered = i != row && grdTable->TextMatrix(i, colDepartment) == department &&
                  grdTable->TextMatrix(i, colCode) == code;
    grdTable->setRedraw(true);
    return entered;
}

// The answer is the reverse of ExamAlreadyEntered: true means no other row holds this department
// and code.
bool frmAssessmentEntry::IsUniqueItem(const QString& department, const QString& code, int row) const {
    for (int i = grdTable->FixedRows(); i < grdTable->Rows(); ++i)
        if (i != row && grdTable->TextMatrix(i, colDepartment) == department && grdTable->TextMatrix(i, colCode) == code)
            return false;
    return true;
}

void frmAssessmentEntry::GetStockOnHand(const QString& itemCode, const QString& location) {
    // Zeroed first, so that a query that throws leaves 0 rather than the stock of the item before.
    OnHandQuantity = 0;
    OnHandQuantity = charging::GetStockOnHand(Module1.connection(), itemCode, location);
}

bool frmAssessmentEntry::Check_IfPatientHMO(const QString& idNum) {
    return charging::IsHMOAccount(Module1.connection(), idNum);
}

// Unlike in LookupItem, the handlers leave the row's cells alone and DrugFound is not touched.
bool frmAssessmentEntry::LookupSupplyItem(QString& code) {
    try {
        return lookupSupplyItem(code);
    } catch (const db::NoCurrentRecord&) {
        code.clear();
        return false;
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Unknown error occurred."), ui::vbOKOnly);
        return false;
    }
}

bool frmAssessmentEntry::lookupSupplyItem(QString& code) {
    const QString location = cell(colLocation);
    // A numeric code is searched directly; other text opens the list, and the choice goes back
    // into the caller's code.
    if (!fmt::IsNumeric(code)) {
        Module1.PlainDrugList->DrugsORCSR = false;
        code = Module1.PlainDrugList->ShowList(code, false, location);
    }
    Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    const bool found = DrugSearchWithIdNum ? drug.SearchDrug(code, location, db::Value(), txtIdnum->text())
                                           : drug.SearchDrug(code, location);
    if (!found)
        return false;
    // Patient type O takes SellingPriceOut, any other type SellingPriceIn.
    const Money price = MainWindow::Patient().PatientType == QLatin1String("O") ? drug.Invent.SellingPriceOut
                                                                                     : drug.Invent.SellingPriceIn;
    if (!IsUniqueItem(cell(colDepartment), cell(colCode), grdTable->Row())) {
        ui::MsgBox(QStringLiteral("Supply already selected."), ui::vbExclamation, QStringLiteral("Assessment"));
        txtEntry->setText(QString());
        setCell(grdTable->Col(), QString());
        clearItem();
        EnterCell();
        return false;
    }
    setCell(colCode, drug.DrugCode);
    setCell(colParticular, drug.DrugName);
    setCell(colPrice, price.toString(QStringLiteral("0.00")));
    setCell(colPriceFlag, price.isZero() ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}
