// Pricing a row of the charge window: the item look-up by department, doctors' fees, stat mark-ups
// and the duplicate checks.
#include "charging/ui/frmPostCharges.h"

#include "charging/ChargePricing.h"
#include "charging/ChargingLookups.h"
#include "charging/EntryRowAmount.h"
#include "charging/FoundItem.h"
#include "charging/PricingHelpers.h"
#include "charging/RatePremiums.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"

// Turns the code typed in a grid row into an item with a unit price, then turns price and quantity
// into the row's amount. LookupItem guards lookupItem, which searches the department's list and
// then the stock location, and takes its list price from departmentPrice through itemPrice. The
// look-up writes no amount: LookupCode calls PriceRow for that afterwards, while ApplyStatRates
// works through the whole grid again. The searches share the objects and settings held in Module1,
// so the department and location must be set there before a search, and its result read before the
// next one.
void frmPostCharges::HideCellEditor() {
    txtEntry->hideEditor();
}

// True means the item came from the department's list. False can still mean success: a medicine
// found only in stock leaves InventoryItemFound set, and LookupCode tests that flag before it
// treats the code as unknown.
bool frmPostCharges::LookupItem(QString& code) {
    // A look-up that stops (no current record, a failing statement, a mark-up rate the settings lack)
    // leaves the row without an item rather than half priced.
    try {
        return lookupItem(code);
    } catch (const db::NoCurrentRecord&) {
        // A missing record counts as an ordinary "not found" and ends without a message, while
        // other exceptions are shown to the user before the row is cleared.
        clearItem(grdTable->Row());
        return false;
    } catch (const std::exception& e) {
        ui::showError(e);
        clearItem(grdTable->Row());
        return false;
    }
}

Money frmPostCharges::departmentPrice(const QString& department, int kind, const QString& itemCode,
                                      const charging::RateRow& rates) {
    db::Connection& c = Module1.connection();
    // Every kind but other revenue is priced from the rates, the department and the room class
    // alone, so the patient queries below are skipped for it.
    if (kind != Vistrel::csOtherRevenue)
        return charging::ExamPrice(rates, department, RoomClassID, Module1.AllowAssessmentRateG);

    // The switches are loaded before the patient is described, because the flags copied below are
    // read from Module1.
    charging::LoadHospitalSwitches(c, Module1);
    const QString id = txtId->text().trimmed();
    charging::OtherRevenuePatient patient;
    // A patient number ending in a capital B marks an outpatient: "1024B" gives true, "1024"
    // false. The same test picks between the two selling prices of a medicine elsewhere in the
    // window.
    patient.outPatient = txtId->text().endsWith(QLatin1Char('B'));
    patient.roomClass = RoomClassID;
    patient.socializedHmo = Module1.AllowHmoSocializedPricing;
    patient.hmoPriceToAll = Module1.AllowHMOPriceToAllPatients;
    // The two flags are tested first, so the account query runs only for an outpatient while the
    // price-to-all switch is on.
    if (Module1.AllowHMOPriceToAllPatients && patient.outPatient && charging::IsHMOAccount(c, id))
        charging::LoadPatientAccountMarkup(c, id, Module1.AccountNum, Module1.AccountMarkup);

    // These are callbacks rather than values, so a query runs only if the pricing rule asks for
    // it. They capture local variables by reference and must not outlive this call. The HMO rate
    // also reads Module1.RowRevenueID, which callers set before asking for a price.
    charging::OtherRevenueQuestions ask;
    ask.isHmoAccount = [&] { return charging::IsHMOAccount(c, id); };
    ask.isErPatient = [&] { return charging::IsERPatient(c, id); };
    ask.isInIcu = [&] { return charging::IsInICU(c, id); };
    ask.hmoRate = [&](const QString& cls) {
        return charging::GetOtherRevenueHMORate(c, itemCode, cls, Module1.RowRevenueID);
    };
    ask.hmoIcuRate = [&] { return charging::GetPTExamHMOIcuRate(c, itemCode, QString()); };
    ask.icuRate = [&] { return charging::GetPTExamIcuRate(c, itemCode, QString()); };
    return charging::OtherRevenuePrice(rates, patient, ask);
}

Money frmPostCharges::itemPrice(const QString& department, int kind, const charging::FoundItem& item,
                                Money& base) {
    db::Connection& c = Module1.connection();
    base = departmentPrice(department, kind, item.code, item.rates);
    // A company rate replaces the department price and is not combined with it: with 500 from the
    // department and 420 from the company, base becomes 420. Base is handed back before any
    // premium, so the caller can still see whether the item itself had a zero price.
    if (CompanyAccountRates)
        base = charging::GetItemRate(c, CompanyAccountNum, department, item.code);
    return Module1.AllowNewStatRate ? charging::ApplyRatePremium(c, base) : base;
}

void frmPostCharges::PriceAsTyped(int row) {
    // A row with a location is priced from stock, any other from the department's list. If the
    // search finds nothing, price keeps its starting zero and the row is written as 0.00 rather
    // than left with its old price.
    const QString department = cell(row, colDepartment);
    const QString code = cell(row, colCode).trimmed();
    Money price;
    if (const QString location = cell(row, colLocation); !location.isEmpty()) {
        Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
        const bool found = SearchDrugWithPatient ? drug.SearchDrug(code, location, db::Value(), txtId->text())
                                                 : drug.SearchDrug(code, location);
        if (found)
            price = txtId->text().endsWith(QLatin1Char('B')) ? drug.Invent.SellingPriceOut
                                                             : drug.Invent.SellingPriceIn;
    } else {
        // The code as it stands, without a pick list: a request names its item exactly.
        Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
        search.OtherSectionID = department;
        Module1.RowRevenueID = department;
        const int kind = charging::SearchKindOf(department);
        if (search.Searcher(code, kind)) {
            Money base;
            price = itemPrice(department, kind, charging::FoundItemOf(search, kind), base);
        }
    }
    // The price goes in first because the amount is worked out from the cells, and so from the
    // price as formatted to two decimals.
    setCell(row, colPrice, price.toString("0.00"));
    setCell(row, colAmount, charging::RowAmount(cell(row, colPrice), cell(row, colQuantity)));
}

bool frmPostCharges::lookupItem(QString& code) {
    db::Connection& c = Module1.connection();
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    const int row = grdTable->Row();
    const QString department = cell(row, colDepartment);

    // 1. Start.
    InventoryItemFound = false;
    search.SearchMode = true;
    search.OtherSectionID = department;
    Module1.RowRevenueID = department;

    // 2. The department's own list.
    const int kind = charging::SearchKindOf(department);
    const bool found = search.SearchListing(code, kind);
    charging::FoundItem item;
    Money price;
    bool zeroPrice = false;
    if (found) {
        // The item is copied out at once because the dosage search in step 4 runs on the same
        // search object, and step 5 still needs this code, description and rates.
        item = charging::FoundItemOf(search, kind);
        if (kind == Vistrel::csLaboratory)
            Module1.LabSectionID = search.LABExamRecord.LabSectionID;
        Money base;
        price = itemPrice(department, kind, item, base);
        // The zero test uses the price before the premium, and its result becomes the "Y" or "N"
        // in the price flag cell.
        zeroPrice = base.isZero();
        Module1.BasePrice = base.toDouble();
    }

    // 3. A laboratory code that is not in the list has no specimen and no section.
    const bool askSpecimen = department == QLatin1String("LB") && Module1.AllowShowLabSpecimen;
    if (askSpecimen && !found) {
        setCell(row, colSpecimen, QString());
        setCell(row, colLabSection, QString());
    }

    // 4. Medicines and supplies of a department with a stock location.
    if (!cell(row, colLocation).isEmpty()) {
        Module1.LocationID = cell(row, colLocation);
        // Text that does not read as a number above zero opens the pick list: "PARA" counts as 0
        // and is replaced by the code chosen, while "1045" is searched for directly. The search
        // below reads the editor's text, so the choice must be stored there first.
        if (!(fmt::Val(txtEntry->text()) > 0))
            txtEntry->setText(Module1.DrugList->ShowList(txtEntry->text(), false, Module1.LocationID));
        Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
        const bool drugFound = SearchDrugWithPatient
                                   ? drug.SearchDrug(txtEntry->text(), Module1.LocationID, db::Value(), txtId->text())
                                   : drug.SearchDrug(txtEntry->text(), Module1.LocationID);
        if (!drugFound) {
            ui::MsgBox("Code Not Exists!", ui::vbOKOnly);
        } else {
            charging::LoadHospitalSwitches(c, Module1);
            // Here the formulary question depends on the hospital's switch, unlike in the quantity
            // step, which asks regardless of it.
            if (Module1.ActivatePNF && charging::FormularyQuestionNeeded(c, drug.DrugCode, txtId->text())) {
                PNFAnswer = ui::MsgBox(charging::FormularyQuestion(drug.DrugName), ui::vbYesNo + ui::vbQuestion);
                if (PNFAnswer == ui::vbNo) {
                    // clearItem must run before the loop, since it looks at the price and amount
                    // cells to decide whether the row holds an item.
                    clearItem(row);
                    for (int col : {colCode, colDescription, colPrice, colQuantity})
                        setCell(row, col, QString());
                    return false;
                }
            }
            if (charging::IsPharmacyStockRevenue(c, department) && search.SearchListing(QString(), Vistrel::csDosage)) {
                setCell(row, colDosage, search.DosageRecord.ResultCode);
                setCell(row, colQuantity, search.DosageRecord.Frequency);
                // The dosage's frequency has just become the quantity, so it is checked against
                // stock at once: 5 on hand with a frequency of 8 is refused, while 8 on hand
                // passes.
                if (drug.Invent.StockOnHand < fmt::Val(cell(row, colQuantity))) {
                    ui::MsgBox("There is no stock left for " + drug.DrugName +
                                   ". The system can't process the specified item.",
                               ui::vbCritical, "Notification");
                    // The range relies on the order of the column constants: a column added
                    // between the code and the item list would be emptied here too.
                    for (int col = colCode; col <= colItemList; ++col)
                        setCell(row, col, QString());
                    GetTotalCharges();
                    txtEntry->setText(QString());
                    txtEntry->setCurrentCell(row, colCode);
                    return false;
                }
            }
            txtEntry->setText(drug.DrugCode);
            if (Check_Code(txtEntry->text())) {
                ui::MsgBox("Can't charge the same Medicine/Supply !", ui::vbOKOnly);
                clearItem(row);
                setCell(row, colDescription, QString());
            } else {
                setCell(row, colCode, drug.DrugCode);
                setCell(row, colDescription, drug.DrugName);
                const Money sell = txtId->text().endsWith(QLatin1Char('B')) ? drug.Invent.SellingPriceOut
                                                                             : drug.Invent.SellingPriceIn;
                setCell(row, colPrice, sell.toPlain());
                setCell(row, colItemList, Module1.LocationID);
            }
            InventoryItemFound = true;
        }
    }

    // A code found nowhere holds no item: nothing of an item typed over before stays to be saved.
    if (!found) {
        // When step 4 found the drug, the row stays as that step left it. The result is false
        // either way, and InventoryItemFound tells the caller which case it was.
        if (!InventoryItemFound)
            clearItem(row);
        return false;
    }

    // 5. The row, unless another row holds the same examination.
    if (ExamAlreadyEntered(row, department, item.code)) {
        ui::MsgBox("Exam already selected.", ui::vbExclamation, "Assessment");
        // clearItem does not touch the code cell, so the refused code is removed separately before
        // the editor is placed again.
        setCell(row, colCode, QString());
        clearItem(row);
        grdTable_EnterCell();
        return false;
    }
    // For a code found both in the list and in stock, these writes replace the code, description
    // and price that step 4 put in the row.
    setCell(row, colCode, item.code);
    setCell(row, colDescription, item.description);
    setCell(row, colPrice, price.toString("0.00"));
    setCell(row, colPriceFlag, zeroPrice ? "Y" : "N");
    // The specimen is asked once, for the examination found.
    if (askSpecimen)
        chooseSpecimen(row, item.code);
    return true;
}

void frmPostCharges::clearItem(int row) {
    if (cell(row, colPrice).isEmpty() && cell(row, colAmount).isEmpty())
        return; // no item priced yet: the department's name stays
    // The code and quantity are left out, so a caller that wants them gone must empty them itself.
    // The total is then taken again because an amount may have disappeared.
    for (int col : {colDescription, colPrice, colAmount, colPriceFlag, colSpecimen, colLabSection, colDosage})
        setCell(row, col, QString());
    GetTotalCharges();
}

void frmPostCharges::chooseSpecimen(int row, const QString& itemCode) {
    frmSpecimenEntry& specimen = frmSpecimenEntry::get();
    specimen.ItemID = itemCode;
    specimen.LoadData();
    // The modal window holds execution here until it closes, so the specimen number below is read
    // after the user's choice.
    if (specimen.Morethan1())
        specimen.Show(ui::vbModal);
    setCell(row, colSpecimen, Module1.ChargeSpecimenID);
    setCell(row, colLabSection, charging::GetLabSectionID(Module1.connection(), itemCode));
}

// ---- Doctors' fees ------------------------------------------------------------------------------------

bool frmPostCharges::LookupDoctorFee(const QString& code) {
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    search.SearchMode = true;
    // Nothing is written before this test, so after a refusal LookupCode can put back the doctor
    // the row had.
    if (!search.SearchListing(code, Vistrel::csDoctor))
        return false;
    const int row = grdTable->Row();
    setCell(row, colCode, search.DoctorRecord.ResultCode);
    setCell(row, colDescription, "(PF) DR. " + search.DoctorRecord.LastName + ", " + search.DoctorRecord.FirstName);
    // A doctor's fee has no unit price: the price stays empty, the quantity is 1, and LookupCode
    // moves on to the amount cell for the fee to be typed.
    setCell(row, colPrice, QString());
    setCell(row, colQuantity, "1");
    return true;
}

void frmPostCharges::MoveToAmountCell() {
    grdTable->setCol(colAmount);
}

// ---- Stat mark-ups ------------------------------------------------------------------------------------

void frmPostCharges::ApplyStatRates() {
    db::Connection& c = Module1.connection();
    // The stat settings are read once and applied to all rows. The window's total is not updated
    // here, so callers follow with GetTotalCharges or SumGrossAmount.
    const charging::StatPricing pricing =
        charging::StatPricingOf(c, chkStat->isChecked(), Module1.AllowAssessmentRateG);
    for (int r = 1; r < grdTable->Rows(); ++r) {
        const charging::ChargeEntryRow row = entryRow(r);
        // A row as handed over is charged the amount requested, which its price (cut to cents) times its
        // quantity need not give back.
        const auto priced = charging::PriceRowAmount(
            {row[colDepartment], row[colCode], row[colPrice], row[colQuantity], row[colAmount]}, pricing,
            row.requestedAmount());
        // A row that yields no result keeps its present amount and stat mark.
        if (!priced)
            continue;
        setCell(r, colAmount, priced->amount);
        if (priced->statFlag)
            setCell(r, colStat, *priced->statFlag);
    }
}

void frmPostCharges::PriceRow(int row, charging::EmptyQuantity emptyQuantity) {
    const charging::ChargeEntryRow entry = entryRow(row);
    const std::optional<QString> amount = charging::StepAmount(
        {entry[colDepartment], entry[colCode], entry[colPrice], entry[colQuantity], entry[colAmount]},
        charging::StatPricingOf(Module1.connection(), chkStat->isChecked(), Module1.AllowAssessmentRateG),
        entry.requestedAmount(), emptyQuantity);
    // No result leaves the amount as it stands, but the total is still refreshed. With
    // EmptyQuantity::One, a price of 250.00 beside an empty quantity is priced as one unit.
    if (amount)
        setCell(row, colAmount, *amount);
    GetTotalCharges();
}

// ---- Duplicates ---------------------------------------------------------------------------------------

bool frmPostCharges::Check_Code(const QString& itemCode) const {
    // Codes are compared with outer spaces removed, so "1045 " and "1045" are the same medicine.
    // The current row is skipped, since it may already hold the code being checked.
    const int current = grdTable->Row();
    const QString department = cell(current, colDepartment).trimmed();
    // Every other data row is compared, the last one included.
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (r != current && cell(r, colDepartment).trimmed() == department &&
            cell(r, colCode).trimmed() == itemCode.trimmed())
            return true;
    return false;
}

// Department and code must both match, so the same code under another department is no duplicate.
// Redrawing is off only during the scan, which stops at the first match.
bool frmPostCharges::ExamAlreadyEntered(int row, const QString& department, const QString& itemCode) {
    grdTable->setRedraw(false);
    bool found = false;
    for (int r = 1; r < grdTable->Rows() && !found; ++r)
        found = r != row && cell(r, colDepartment) == department && cell(r, colCode) == itemCode;
    grdTable->setRedraw(true);
    return found;
}

bool frmPostCharges::IsUniqueItem(const QString& department, const QString& itemCode, int row) const {
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (r != row && cell(r, colDepartment) == department && cell(r, colCode) == itemCode)
            return false;
    return true;
}

bool frmPostCharges::LookupSupplyItem(QString& code) {
    const int row = grdTable->Row();
    QString location;
    // Each step in turn; a step that finds no current record empties the code and the next step goes on.
    auto step = [&code](auto&& run) {
        // Only a missing record is absorbed here. Other exceptions pass through to the outer
        // handler, which ends the look-up.
        try {
            run();
            return true;
        } catch (const db::NoCurrentRecord&) {
            code.clear();
            return true;
        }
    };
    try {
        step([&] { location = cell(row, colLocation); });
        if (!fmt::IsNumeric(code)) {
            // A return inside the step would leave only the lambda, so the stock result is carried
            // out in this flag. It stays false if the list step finds no current record.
            bool belowStock = false;
            step([&] {
                Module1.PlainDrugList->DrugsORCSR = false;
                code = Module1.PlainDrugList->ShowList(code, false, location);
                belowStock = Module1.DrugComponent->Drug.Invent.StockOnHand == 0;
            });
            if (belowStock) {
                ui::MsgBox("Below Stock Level", ui::vbOKOnly);
                return false;
            }
        }
        Tolmera::clsDrugItem& drug = Module1.DrugComponent->Drug;
        // Starts false so that a search stopped by a missing record ends the same way as an item
        // not found.
        bool found = false;
        step([&] {
            found = SearchDrugWithPatient ? drug.SearchDrug(txtEntry->text(), location, db::Value(), txtId->text())
                                          : drug.SearchDrug(txtEntry->text(), location);
        });
        if (!found)
            return false;
        const QString drugCode = drug.DrugCode, drugName = drug.DrugName;
        const Money price = drug.Invent.SellingPriceIn;
        if (!IsUniqueItem(cell(row, colDepartment), cell(row, colCode), row)) {
            ui::MsgBox("Supply already selected.", ui::vbExclamation, "Assessment");
            setCell(row, grdTable->Col(), QString());
            grdTable_EnterCell();
            return false;
        }
        setCell(row, colCode, drugCode);
        setCell(row, colDescription, drugName);
        setCell(row, colPrice, price.toString("0.00"));
        setCell(row, colPriceFlag, price.isZero() ? "Y" : "N");
        return true;
    } catch (const std::exception&) {
        ui::MsgBox("Unknown error occurred.", ui::vbOKOnly);
        return false;
    }
}
