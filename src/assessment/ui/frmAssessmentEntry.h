#pragma once

#include "assessment/AssessmentEntry.h"
#include "assessment/AssessmentSave.h"
#include "charging/EntryRowAmount.h"
#include "charging/ui/ChargeEntryOpener.h"
#include "charging/ui/clsRevenueCode.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>

namespace ui {
class CellEditor;
}

// "Assessment Entry - Cash Transaction ": the examinations, services, supplies and doctors' fees that
// the selected patient pays for at the cashier, one grid row each, priced row by row, saved under a new
// assessment number.
class frmAssessmentEntry : public ui::Form<frmAssessmentEntry>, public ChargeEntryOpener {
    Q_OBJECT
  public:
    frmAssessmentEntry();

    // Columns of the entry grid.
    enum Column : int {
        colRow = 0,
        colDepartment = 1,
        colCode = 2,
        colParticular = 3,
        colPrice = 4,
        colQuantity = 5,
        colAmount = 6,
        colWithItems = 7, // the revenue's item-list mark; on a medicine or supply row its stock location
        colPriceFlag = 8, // "Y": the price is typed (zero rate)
        colInventory = 9,
        colLocation = 10,
        colStat = 11,
        colSpecimen = 12,
        colLabSection = 13,
    };
    static constexpr int EntryColumns = 14;
    static constexpr int RowLimit = 8;

    // --- Controls ----------------------------------------------------------------------------------
    QFrame* Frame1;
    QLabel* lblSname;
    QLineEdit* txtSname;
    QLabel* lblHospNum;
    QLineEdit* txtHospNum;
    QLabel* lblIdnum;
    QLineEdit* txtIdnum;
    QLabel* lblDoctor;
    QLineEdit* txtDoctorID;
    QPushButton* cmdDoctor;
    QLineEdit* txtDoctor;
    QCheckBox* chkStat;
    QLabel* lblRevenueCodes;
    ui::FlexGrid* grdRevenue;
    QGroupBox* fraExams;
    ui::FlexGrid* grdTable;
    ui::CellEditor* txtEntry;
    QLabel* lblGross;
    QLineEdit* txtGross;
    QFrame* frmMarkUps;
    std::array<QLabel*, 4> lblMarkUpCaption{};
    QLabel* lblHolidayRate;
    QLabel* lblAfterFivePmRate;
    QLabel* lblWeekendRate;
    QLabel* lblStatRate;
    QPushButton* cmdExit;
    QPushButton* cmdSave;
    QPushButton* cmdSavePrint;
    QPushButton* cmdDelete;
    QPushButton* cmdPackage;

    // --- Form-level values -------------------------------------------------------------------------
    // The room class of this window's patient, read at its load; the other revenues' class rates follow
    // it, whatever another window loads for its own patient.
    QString RoomClassID;
    bool DrugSearchWithIdNum = false;
    bool DrugFound = false;
    double OnHandQuantity = 0;
    bool FirstActivationDone = false;
    // The code whose doctor the name box holds: the one the window opened with, or the one the doctor
    // search last found.
    QString DoctorNamedBy;
    // The number of the last save.
    QString AssessmentNumber;
    // Per-column settings (1 to 13): the key filter (1 upper case, 2 digits only, 0 none) and whether
    // Enter runs the code look-up. The locks are the cell editor's.
    std::array<int, EntryColumns> ColumnKeyFilter{};
    std::array<bool, EntryColumns> LookupColumns{};
    bool LockedColumns(int col) const;

    // --- Opening and layout (frmAssessmentEntry.cpp) ------------------------------------------------
    void FormatRevenueLegend();
    void LoadRevenueLegend();
    void InitEntryGrid();
    void LoadMarkupRates();
    bool QualifiedRow(int row) const;
    void chkStat_Click();
    void cmdDelete_Click();
    void cmdDoctor_Click();
    void cmdExit_Click();
    void cmdPackage_Click();

    // --- Grid editing (frmAssessmentEntry_grid.cpp) --------------------------------------------------
    void txtEntry_Enter(int& KeyAscii);
    // False when a step refused the value left in the editor.
    bool txtEntry_LeaveCell();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void txtDoctor_KeyPress(int& KeyAscii);
    void MoveToNextCell();
    bool QuantityEntered(int row) const;
    void SumGrossAmount();
    void LookupCode(const QString& code, bool professionalFee);
    bool LookupDoctorFee(const QString& code);
    void MoveToAmountCell();
    void ShowCellEditor();
    void EnterCell();
    // Stat and time mark-ups.
    void ApplyStatRates();
    // What the stat pass makes of every row, the grid left as it is.
    std::vector<std::optional<assessment::StatResult>> statPass() const;
    // Brings the current row's amount up to date by the stat pass's rule after a step changed its item,
    // price or quantity, and the total with it.
    void PriceRow(charging::EmptyQuantity emptyQuantity = charging::EmptyQuantity::NoAmount);

    // --- Item look-up and pricing (frmAssessmentEntry_lookup.cpp) ------------------------------------
    bool LookupItem(QString& code);
    void HideCellEditor();
    bool Check_Code(const QString& code) const;
    bool ExamAlreadyEntered(int row, const QString& department, const QString& code);
    bool IsUniqueItem(const QString& department, const QString& code, int row) const;
    void GetStockOnHand(const QString& itemCode, const QString& location);
    // The current row's quantity (as typed, or as its cell holds it) held to its item's stock: beyond it, the
    // stock message, the quantity becomes 1 and the amounts follow. False when it was beyond.
    bool QuantityWithinStock(const QString& quantity);
    bool Check_IfPatientHMO(const QString& idNum);
    bool LookupSupplyItem(QString& code);

    // --- Save and Save/Print (frmAssessmentEntry_save.cpp) ---------------------------------------------
    // False when a check refused the entry (its message shown, nothing written).
    bool SaveAssessment(QString& number);
    // The requesting doctor saved is one doctor: a code typed over without Enter is looked up as Enter looks
    // it up, so that the name saved is the one the code names ("0", a doctor not on file, keeps the name typed
    // for it). False when the look-up found no doctor.
    bool RequestingDoctorNamed();
    void cmdSave_Click();
    void cmdSavePrint_Click();

    // --- What the package dialog fills (frmAssessmentEntry_dialogs.cpp) ------------------------------
    ui::FlexGrid* EntryGrid() override;
    void RecomputeTotal() override;
    QLineEdit* DiscountTypeBox() override;
    QLineEdit* DiscountTypeDescBox() override;

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    QString cell(int col) const;                   // of the current row
    void setCell(int col, const QString& text);    // of the current row
    void setLocked(int col, bool locked);
    bool moveToNextCell();                         // false at the row limit
    void settleSpecimen(const QString& examCode);  // the specimen picker for a laboratory row
    // The Enter steps of the price, quantity and amount: false when the value was refused (the editor
    // stays on the cell).
    bool commitPrice();
    bool commitQuantity();
    bool commitAmount();
    // A priced row whose code was refused or found nowhere holds no item: particular, price, amount
    // emptied.
    void clearItem();
    bool lookupItem(QString& code);
    bool lookupSupplyItem(QString& code);
    assessment::AssessmentHeader header() const;
    std::vector<assessment::AssessmentRow> rows() const;

    std::unique_ptr<clsRevenueCode> revenueCode_;
};
