// The receivable entry's code commit and look-ups: examinations and other revenues with their prices,
// medicines and supplies, doctors' fees, the duplicate tests and the laboratory specimen.
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargePricing.h"
#include "charging/ChargingLookups.h"
#include "charging/FoundItem.h"
#include "charging/PricingHelpers.h"
#include "charging/RatePremiums.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/Module1.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/error/Error.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "receivables/ReceivablePricing.h"

using namespace receivables;

namespace {

// True for a patient number ending in a capital B once outer blanks are removed: "1024B " is an
// out-patient, while "1024", "1024b" and an empty number are not. The other-revenue pricing
// receives the answer as patient.outPatient.
bool outPatientId(const QString& idNum) {
    return idNum.trimmed().endsWith(QLatin1Char('B'));
}

} // namespace

// --- The code commit ----------------------------------------------------------------------------------------

void frmReceivableEntry::LookupCode(const QString& code, bool doctorFee) {
    // The locks are read before they are changed, in the order price, quantity, amount that
    // restoreLocks relies on.
    const bool locks[] = {txtEntry->locked(colPrice), txtEntry->locked(colQuantity), txtEntry->locked(colAmount)};
    // A doctor's fee is typed straight into the amount, with price and quantity closed. Other
    // items work the other way round: the quantity is typed and the amount is calculated from it,
    // so the amount is closed.
    if (doctorFee) {
        txtEntry->setLocked(colPrice, true);
        txtEntry->setLocked(colQuantity, true);
        txtEntry->setLocked(colAmount, false);
    } else {
        txtEntry->setLocked(colQuantity, false);
        txtEntry->setLocked(colAmount, true);
    }
    // Only the doctor branch is undone. For other items the open quantity and closed amount stay
    // as set, whether or not the code is found.
    auto restoreLocks = [&] {
        if (!doctorFee)
            return;
        txtEntry->setLocked(colPrice, locks[0]);
        txtEntry->setLocked(colQuantity, locks[1]);
        txtEntry->setLocked(colAmount, locks[2]);
    };
    // The code belongs to the current cell, so nothing is looked up or written when the cursor
    // stands in another column.
    if (grdTable->Col() != colCode) {
        restoreLocks();
        return;
    }
    const int row = grdTable->Row();
    if (doctorFee) {
        // On success the new locks are kept, so the editor opens on the amount cell ready for the
        // fee.
        if (LookupDoctorFee(code)) {
            grdTable_LeaveCell();
            MoveToAmountCell();
            ShowCellEditor();
            return;
        }
        ui::MsgBox(QStringLiteral("Invalid Code"), ui::vbOKOnly, QString());
        // The row keeps the doctor it had: a refused code is never charged with its fee.
        txtEntry->putBack();
        restoreLocks();
        return;
    }
    // PH and CS rows of a revenue that searches the inventory are supplies, found by the supply look-up
    // (CS is first searched as an other revenue); every other row takes the item look-up, whose medicine
    // step serves the medicine departments, DA and DZ among them.
    const QString department = cell(row, colDepartment);
    // Both conditions are needed: a supply department whose revenue does not search the inventory
    // is handled by the item look-up alone.
    const bool supplyRow = IsSupplyDepartment(department) && cell(row, colInventory) == QLatin1String("Y");
    if (!supplyRow || department == QLatin1String("CS")) {
        // A medicine that was found comes back as false with DrugRowHandled set, so both are
        // tested. LookupItem clears the flag at its start, which is why it has to be called before
        // the flag is read.
        if (LookupItem(code) || DrugRowHandled) {
            PriceRow(row);
            HideCellEditor();
            MoveToNextCell();
            txtEntry->place();
            return;
        }
        // A CS row that got no item here goes on to the supply look-up; for the other departments
        // the search ends.
        if (!supplyRow)
            return;
    }
    switch (LookupSupplyItem(code)) {
    case SupplyResult::Found:
        PriceRow(row);
        grdTable_LeaveCell();
        MoveToNextCell();
        txtEntry->place();
        break;
    case SupplyResult::NotFound:
        // clearItem leaves the code cell alone, so the typed code is still there to be corrected.
        clearItem(row);
        ui::MsgBox(QStringLiteral("Invalid Code"), ui::vbOKOnly, QString());
        break;
    case SupplyResult::Refused:
        break; // its own message has been shown
    }
}

void frmReceivableEntry::HideCellEditor() {
    // Used after an item or medicine is found, to take the editor off the code cell before the
    // cursor moves on and place() puts it on the next cell.
    txtEntry->hideEditor();
}

void frmReceivableEntry::MoveToAmountCell() {
    moveTo(grdTable->Row(), colAmount);
}

// --- Examinations and other revenues ------------------------------------------------------------------------

bool frmReceivableEntry::LookupItem(const QString& code) {
    // A code that is not found is never taken for a medicine found before.
    DrugRowHandled = false;
    const int row = grdTable->Row();
    // Queries and component calls below can throw. An exception is shown, the row's item is
    // cleared and the result is false, so LookupCode does not price a half-filled row.
    try {
        db::Connection& conn = Module1.connection();
        Vistrel::clsCodeSearch& cs = *Module1.CodeSearch;
        const QString department = cell(row, colDepartment);
        // The search component is shared through Module1, so its mode and section are set for this
        // row's department before each search; otherwise it would still carry those of an earlier
        // one.
        cs.SearchMode = true;
        cs.OtherSectionID = department;
        Module1.RowRevenueID = department;

        bool found = false;
        charging::FoundItem item;
        Money price;
        // The department decides the search: excluded ones are not searched here, those with a
        // kind of their own use its listing, and the rest are looked up as other revenues.
        const int kind = charging::SearchKindOf(department);
        if (IsExcludedFromItemSearch(department)) {
            // Medicines and supplies are not searched here; the medicine step below finds them.
        } else if (kind != Vistrel::csOtherRevenue) {
            if (cs.SearchListing(code, kind)) {
                found = true;
                item = charging::FoundItemOf(cs, kind);
                if (kind == Vistrel::csLaboratory)
                    Module1.LabSectionID = cs.LABExamRecord.LabSectionID;
                // The price by room class is worked out first and then replaced when the patient's
                // company account has its own rates, so the company rate wins.
                price = receivables::ExamPrice(item.rates, department, RoomClassID, Module1.AllowAssessmentRateG);
                if (CompanyAccountRates)
                    price = charging::GetItemRate(conn, CompanyAccountNum, department, item.code);
            }
        } else if (cs.SearchListing(code, Vistrel::csOtherRevenue)) {
            found = true;
            item = charging::FoundItemOf(cs, Vistrel::csOtherRevenue);
            // Re-read as the charge window does; the rules below use none of the switches.
            charging::LoadHospitalSwitches(conn, Module1);
            const QString idNum = txtId->text().trimmed();
            charging::OtherRevenuePatient patient;
            patient.outPatient = outPatientId(idNum);
            patient.roomClass = RoomClassID;
            patient.socializedHmo = Module1.AllowHmoSocializedPricing;
            // The questions are passed as functions so that each query waits until the pricing
            // rule asks for it. They capture item and the patient number by reference, which is
            // sound because OtherRevenuePrice is called while both are still in scope and item is
            // already filled.
            charging::OtherRevenueQuestions ask;
            ask.isHmoAccount = [&] { return charging::IsHMOAccount(conn, idNum); };
            ask.isErPatient = [&] { return charging::IsERPatient(conn, idNum); };
            ask.isInIcu = [&] { return charging::IsInICU(conn, idNum); };
            ask.hmoRate = [&](const QString& rateClass) {
                return charging::GetOtherRevenueHMORate(conn, item.code, rateClass, department);
            };
            ask.hmoIcuRate = [&] { return charging::GetPTExamHMOIcuRate(conn, item.code, QStringLiteral("HmoICURate")); };
            ask.icuRate = [&] { return charging::GetPTExamIcuRate(conn, item.code, QStringLiteral("ICURate")); };
            price = charging::OtherRevenuePrice(item.rates, patient, ask);
        }

        bool zeroPrice = false;
        if (found) {
            // Both the zero test and BasePrice use the price before the premium. If a premium
            // turned 100.00 into 120.00, BasePrice would keep 100 while the row showed 120.00.
            zeroPrice = price.isZero();
            Module1.BasePrice = price.toDouble();
            if (Module1.AllowNewStatRate)
                price = charging::ApplyRatePremium(conn, price);
        }

        // A medicine department's code that is no other revenue (a DZ code may be one) is a medicine.
        if (!found && IsDrugDepartment(department)) {
            // The result goes into DrugRowHandled and the method still returns false, because the
            // medicine step has filled the row itself and the writes further down must not run
            // over it.
            DrugRowHandled = medicineStep(row);
            return false;
        }
        if (!found) {
            clearItem(row);
            return false;
        }
        // The test uses the code the search returned rather than the typed one, and runs before
        // the row is written, so a duplicate never gets a price.
        if (ExamAlreadyEntered(row, department, item.code)) {
            ui::MsgBox(QStringLiteral("Exam already selected."), ui::vbExclamation, QStringLiteral("Assessment"));
            grdTable_LeaveCell();
            // The row keeps no half of the refused item.
            setCell(row, colCode, QString());
            // clearItem returns early when the row has no price and no amount, so the code before
            // it and the description after it are emptied separately to be sure they go.
            clearItem(row);
            setCell(row, colDescription, QString());
            txtEntry->place();
            return false;
        }
        setCell(row, colCode, item.code);
        setCell(row, colDescription, item.description);
        setCell(row, colPrice, price.toString(QStringLiteral("0.00")));
        // Y marks an item whose own price was zero: a found price of 0.00 gives Y, one of 50.00
        // gives N.
        setCell(row, colPriceTyped, zeroPrice ? QStringLiteral("Y") : QStringLiteral("N"));
        // Comes after the code is written, since specimenStep reads the examination from the row's
        // code cell.
        if (department == QLatin1String("LB") && Module1.AllowShowLabSpecimen)
            specimenStep(row);
        return true;
    } catch (const std::exception& e) {
        ui::showError(e);
        clearItem(row);
        return false;
    }
}

void frmReceivableEntry::clearItem(int row) {
    if (cell(row, colPrice).isEmpty() && cell(row, colAmount).isEmpty())
        return; // no item priced yet: the department's name stays
    // The code and the quantity are not in this list: a caller that refuses the code as well
    // empties that cell itself.
    for (int col : {colDescription, colPrice, colAmount, colPriceTyped, colSpecimen, colLabSection})
        setCell(row, col, QString());
    // The row's amount is gone, so the gross has to be taken again.
    GetTotalCharges();
}

void frmReceivableEntry::specimenStep(int row) {
    // Asked once, for the examination the row now holds.
    frmSpecimenEntry& specimens = frmSpecimenEntry::get();
    // The examination is set before LoadData, which loads for it. The window is shown only if
    // there is more than one specimen to choose from.
    specimens.ItemID = cell(row, colCode);
    specimens.LoadData();
    if (specimens.Morethan1())
        specimens.Show(ui::vbModal, this);
    // Read after the modal window has closed, so that a choice made there is the one stored.
    setCell(row, colSpecimen, Module1.ChargeSpecimenID);
    setCell(row, colLabSection, charging::GetLabSectionID(Module1.connection(), cell(row, colCode)));
}

// --- Medicines and supplies ------------------------------------------------------------------------------------

bool frmReceivableEntry::medicineStep(int row) {
    const QString department = cell(row, colDepartment);
    Module1.LocationID = cell(row, colLocation);
    // RS and EM rows show the list of a fixed location. The search further down still uses the
    // row's own location from Module1.LocationID.
    QString listLocation = Module1.LocationID;
    if (department == QLatin1String("RS"))
        listLocation = QStringLiteral("134");
    else if (department == QLatin1String("EM"))
        listLocation = QStringLiteral("147");
    // The choice goes back into the editor because the search and the duplicate test below both
    // read the code from there.
    txtEntry->setText(Module1.DrugList->ShowList(txtEntry->text(), false, listLocation));

    Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
    // With the switch on, the search is also given the patient's number; otherwise it goes by code
    // and location alone.
    DrugSearchFound = InventorySwitch89
                          ? drug.SearchDrug(txtEntry->text(), Module1.LocationID, db::Value(), txtId->text())
                          : drug.SearchDrug(txtEntry->text(), Module1.LocationID);
    if (!DrugSearchFound) {
        ui::MsgBox(QStringLiteral("Code Not Exists!"), ui::vbOKOnly, QString());
        clearItem(row);
        return false;
    }
    // The editor takes the code as the drug record has it, so the duplicate test compares that
    // code and not what was typed.
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(txtEntry->text())) {
        ui::MsgBox(QStringLiteral("Can't charge the same Medicine/Supply !"), ui::vbOKOnly, QString());
        // The row keeps no half of the refused item: its code is emptied and typed again.
        setCell(row, colCode, QString());
        clearItem(row);
        setCell(row, colDescription, QString());
        txtEntry->place();
        return false;
    }
    setCell(row, colCode, drug.DrugCode);
    setCell(row, colDescription, drug.DrugName);
    // Medicines take the SellingPriceOut price and supplies the SellingPriceIn one. This price is
    // not formatted to two decimals as the other look-ups do.
    setCell(row, colPrice, drug.Invent.SellingPriceOut.toPlain());
    // From here the column holds the stock location in place of the value commitDepartment stored
    // for the department.
    setCell(row, colItemList, Module1.LocationID);
    // True reaches LookupCode through DrugRowHandled, and the row is then priced there.
    return true;
}

// The result tells LookupCode what is left to do: Found is priced, NotFound is cleared and
// reported there, and Refused means the row and the message have been dealt with here.
frmReceivableEntry::SupplyResult frmReceivableEntry::LookupSupplyItem(const QString& typed) {
    const int row = grdTable->Row();
    const QString location = cell(row, colLocation);
    // A copy of its own, because withRetry empties it before the second try.
    QString code = typed;
    // A component step that finds no current record is run once more on an empty code; failing again
    // it ends the look-up like any other error.
    auto withRetry = [&code](auto step) {
        try {
            return step();
        } catch (const db::Error& e) {
            // Only the missing-record error earns a second try; other errors go on to the outer
            // catch, as does a failure of the second try.
            if (e.Number != db::NoCurrentRecord::ErrorNumber)
                throw;
            code.clear();
            return step();
        }
    };
    try {
        // A number is taken as a code and searched directly. Other text opens the list to choose
        // from.
        if (!fmt::IsNumeric(code)) {
            components::DrugListComponent& list = *Module1.PlainDrugList;
            list.DrugsORCSR = false;
            // The step captures code by reference, so a second try opens the list with the emptied
            // text.
            code = withRetry([&] { return list.ShowList(code, false, location); });
            // The search looks for what was chosen in the list.
            txtEntry->setText(code);
        }
        Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
        DrugSearchFound = withRetry([&] {
            return InventorySwitch89 ? drug.SearchDrug(txtEntry->text(), location, db::Value(), txtId->text())
                                     : drug.SearchDrug(txtEntry->text(), location);
        });
        if (!DrugSearchFound)
            return SupplyResult::NotFound;
        // Copied out of the shared drug record, so the row is written from these values whatever
        // happens to the record in between.
        const QString drugCode = drug.DrugCode;
        const QString drugName = drug.DrugName;
        const Money price = drug.Invent.SellingPriceIn;
        // Tested before the row is written. On a duplicate the current cell, which is the code
        // cell here, is emptied, and the description is cleared separately because clearItem may
        // return early.
        if (!IsUniqueItem(cell(row, colDepartment), drugCode, row)) {
            ui::MsgBox(QStringLiteral("Supply already selected."), ui::vbOKOnly + ui::vbExclamation,
                       QStringLiteral("Assessment"));
            grdTable_LeaveCell();
            setCell(grdTable->Row(), grdTable->Col(), QString());
            clearItem(row);
            setCell(row, colDescription, QString());
            txtEntry->place();
            return SupplyResult::Refused;
        }
        setCell(row, colCode, drugCode);
        setCell(row, colDescription, drugName);
        setCell(row, colPrice, price.toString(QStringLiteral("0.00")));
        // The same mark as in LookupItem: a supply with a zero price gets Y.
        setCell(row, colPriceTyped, price.isZero() ? QStringLiteral("Y") : QStringLiteral("N"));
        return SupplyResult::Found;
    } catch (const std::exception&) {
        // The message is shown here and Refused returned, so LookupCode adds no "Invalid Code" of
        // its own.
        ui::MsgBox(QStringLiteral("Unknown error occurred."), ui::vbOKOnly, QString());
        clearItem(row);
        return SupplyResult::Refused;
    }
}

// --- Doctors' fees ---------------------------------------------------------------------------------------------

bool frmReceivableEntry::LookupDoctorFee(const QString& code) {
    Vistrel::clsCodeSearch& cs = *Module1.CodeSearch;
    cs.SearchMode = true;
    // Nothing has been written yet when the doctor is not found, so LookupCode can put the earlier
    // code back and leave the row whole.
    if (!cs.SearchListing(code, Vistrel::csDoctor))
        return false;
    const int row = grdTable->Row();
    setCell(row, colCode, cs.DoctorRecord.ResultCode);
    setCell(row, colDescription, "(PF) DR. " + cs.DoctorRecord.LastName + ", " + cs.DoctorRecord.FirstName);
    // The price is emptied because the fee is typed as the amount. The quantity is filled in with
    // 1 because LookupCode has locked it against typing.
    setCell(row, colPrice, QString());
    setCell(row, colQuantity, QStringLiteral("1"));
    return true;
}

// --- Duplicate tests --------------------------------------------------------------------------------------------

bool frmReceivableEntry::Check_Code(const QString& code) const {
    // Compares by code alone against the row the cursor is on, without a department, unlike the
    // two tests below. entryRows starts at the heading row, so grid row numbers can be passed on
    // unchanged.
    return CheckCode(entryRows(), grdTable->Row(), code);
}

bool frmReceivableEntry::ExamAlreadyEntered(int row, const QString& department, const QString& code) const {
    return receivables::ExamAlreadyEntered(entryRows(), row, department, code);
}

bool frmReceivableEntry::IsUniqueItem(const QString& department, const QString& code, int row) const {
    return receivables::IsUniqueItem(entryRows(), department, code, row);
}

// False both for an examination that is not in the table and for one in another section; the
// section is compared as text.
bool frmReceivableEntry::CheckLabSection(const QString& labExamID) {
    db::Recordset rs = Module1.connection().open(
        QStringLiteral("SELECT LabSectionID FROM Build_File..tbcoLabExam WHERE LabExamID = ?"), db::Params{labExamID});
    if (rs.empty())
        return false;
    rs.MoveFirst();
    return rs.Fields(QStringLiteral("LabSectionID")).toString() == QLatin1String("2");
}
