#pragma once

#include "charging/ui/ChargeEntryOpener.h"
#include "platform/text/Money.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "charging/EntryRowAmount.h"
#include "receivables/EntryRows.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <memory>

// The receivable entry window ("ReceivableEntry"): late charges of the patient chosen in the receivable
// list are typed into the entry grid, priced, saved under a charge slip and printed; posted charges are
// listed and cancelled. A variant of the charge window: it keeps its own patient, room class, company
// rates and nursing-request mode, so that a charge window open beside it prices and saves as before.
class clsRevenueCode;
namespace charging {
enum class CancelStart;
}

class frmReceivableEntry : public ui::Form<frmReceivableEntry>, public ChargeEntryOpener {
    Q_OBJECT
  public:
    frmReceivableEntry();
    ~frmReceivableEntry() override;

    // --- The window's patient (loaded at opening, kept apart from the charge window's) -----------------
    // The keys of the patient this window charges: taken from the receivable list when the window loads.
    QString ReceivableHospNum;
    QString ReceivableIdNum;
    QString ReceivablePatientType;
    QString PatientType;              // "I" in-patient, otherwise out-patient
    QString RoomClassID;              // room class of the prices ("H" for a company HMO account)
    bool CompanyAccountRates = false; // the account takes company item rates
    QString CompanyAccountNum;        // that account
    bool InventorySwitch89 = false;
    bool NurseRequestMode = false; // ward requests were handed to charging when the window opened

    // --- The entry grid's columns (1 to 15; entry 0 unused) ------------------------------------------------
    // Locked columns are the editor's (txtEntry->locked(col)): the editor is not laid over them.
    std::array<int, 16> ColumnKeyTypes{}; // 1 upper case, 2 digits only, 3 and 0 no filter
    std::array<bool, 16> LookupColumns{}; // Enter there runs the code look-up
    // Set by the item look-up when its medicine step found the item; read by the code commit.
    bool DrugRowHandled = false;
    bool DrugSearchFound = false;
    // The discount amount of the (never shown) discount controls.
    Money DiscountAmount;
    // Set by List Charges Entered until the next total.
    bool ListMode = false;
    // The grid row the generic request save works on (nothing sets it).
    int GenericRequestRow = 0;
    // The ID number of the patient whose charges were saved last, for the slip.
    QString SavedIdNum;

    // --- Opening ------------------------------------------------------------------------------------------
    void LoadPatientInfo();
    void LoadMarkupRates();
    void LoadRevenueLegend();
    void FormatRevenueLegend();
    // Fills the doctor boxes when the doctor table has the doctor; whether it had.
    bool LoadRequestingDoctor(const QString& doctorID);
    void InitEntryGrid();
    // The opening's steps for the window's own patient (the Load event, and again after a save).
    void Opening();

    // --- Controls -------------------------------------------------------------------------------------
    QGroupBox* fraPatientInfo;
    QLineEdit* txtLastName;
    QLineEdit* txtFirstName;
    QLineEdit* txtMiddleName;
    QLineEdit* txtSex;
    QLineEdit* txtStatus;
    QLineEdit* txtDob;
    QLineEdit* txtAge;
    QLineEdit* txtAddress;

    QGroupBox* fraHospitalInfo;
    QLineEdit* txtId;
    QLineEdit* txtPno;
    QLineEdit* txtRoom;
    QLineEdit* txtDateAdmitted;
    QLineEdit* txtDoctorName;
    QLineEdit* txtAttendingDr;
    QLabel* lblCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtInOut;

    QLabel* lblRequestingDoctor;
    QLineEdit* txtDoctorID;
    QPushButton* cmdDoctor;
    QLineEdit* txtDoctor;
    QLabel* lblTotalAmount;
    QLineEdit* txtGross;

    QGroupBox* fraExams;
    ui::FlexGrid* grdTable;
    ui::CellEditor* txtEntry;

    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdPackages;
    QPushButton* cmdExit;

    QLabel* lblRemarks;
    QPlainTextEdit* txtRemarks;

    QGroupBox* fraList;
    ui::FlexGrid* mshflexList;
    QPushButton* cmdListofCharges;
    QPushButton* cmdReprint;
    QPushButton* cmdCancelCharge;
    QLabel* lblTotalChargeCaption;
    QLabel* lblTotalCharge;
    QLabel* lblCancelHint;
    QLineEdit* txtMessage;

    QLabel* lblLegend;
    ui::FlexGrid* grdRevenue;

    // Never shown: the stat and discount check boxes, the mark-up rates, the discount type and rate.
    QGroupBox* Frame4;
    QCheckBox* chkStat;
    QCheckBox* chkDiscount;
    QGroupBox* frmMarkUps;
    QLabel* lblHolidayRate;
    QLabel* lblWeekendRate;
    QLabel* lblAfterFivePmRate;
    QLabel* lblStatRate;
    QGroupBox* fraDiscount;
    QLineEdit* txtDiscType;
    QPushButton* cmdDiscSearch;
    QLineEdit* txtDiscTypeDesc;
    QLineEdit* txtDiscountRate;
    QPushButton* cmdDiscount;

    // --- The entry grid (editing, totals) ----------------------------------------------------------------
    void ShowCellEditor();
    void MoveToNextCell();
    void SumGrossAmount();
    void GetTotalCharges();
    bool CompleteRow(int row) const;
    bool QuantityEntered(int row) const;
    bool QualifiedRow(int row) const;
    bool CheckDiscountCode(const QString& code);
    // The grid's rows as texts (the title row first).
    receivables::EntryRows entryRows() const;

    // --- Look-ups ----------------------------------------------------------------------------------------
    void LookupCode(const QString& code, bool doctorFee);
    bool LookupItem(const QString& code);
    bool LookupDoctorFee(const QString& code);
    void MoveToAmountCell();
    // What a supply look-up came to: found and written, not found, or refused as a duplicate.
    enum class SupplyResult { Found, NotFound, Refused };
    SupplyResult LookupSupplyItem(const QString& code);
    void HideCellEditor();
    bool Check_Code(const QString& code) const;
    bool ExamAlreadyEntered(int row, const QString& department, const QString& code) const;
    bool IsUniqueItem(const QString& department, const QString& code, int row) const;
    void ApplyStatRates();
    // Brings the row's amount up to date by the stat pass's rule after a step changed its item or price,
    // and the total with it.
    void PriceRow(int row, charging::EmptyQuantity emptyQuantity = charging::EmptyQuantity::NoAmount);
    bool CheckLabSection(const QString& labExamID);

    // --- Posted charges, discount controls ------------------------------------------------------------------
    void Get_Charges();
    bool CheckCancelCharges(const QString& revenueID, const QString& itemID, const QString& refNum);
    bool HasCreditEntries(const QString& refNum, const QString& idNum);
    void GetDiscount();
    Money GetDiscountAmount() const;
    QString GetNextResultID();
    void HandleDoctorIdKey(int& KeyAscii);

    // --- Saving ------------------------------------------------------------------------------------------
    // Saves the rows; false when a check refused (its message shown). A database failure raises.
    bool SaveCharges();
    void SaveAsGenericRequest();
    void cmdSave_Click();

    // --- What the package and discount-type dialogs fill ---------------------------------------------------
    ui::FlexGrid* EntryGrid() override { return grdTable; }
    void RecomputeTotal() override { GetTotalCharges(); }
    QLineEdit* DiscountTypeBox() override { return txtDiscType; }
    QLineEdit* DiscountTypeDescBox() override { return txtDiscTypeDesc; }

    // --- Handlers -------------------------------------------------------------------------------------
    void cmdListofCharges_Click();
    void cmdCancelCharge_Click();
    void mshflexList_DblClick();
    void cmdReprint_Click();
    void cmdPackages_Click();
    void chkDiscount_Click();
    void cmdDiscount_Click();
    void txtDiscType_KeyPress(int& KeyAscii);
    void cmdDiscSearch_Click();
    void grdTable_Click();
    void grdTable_LeaveCell() {}
    void txtEntry_Enter();
    // False when a step refused the value left in the editor.
    bool txtEntry_LeaveCell();
    void cmdDelete_Click();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void cmdDoctor_Click();
    void txtDoctor_KeyPress(int& KeyAscii);
    void chkStat_Click();
    void mshflexList_Click();
    void cmdExit_Click();

  protected:
    void Form_Load() override;

  private:
    void wireEntryGrid();
    void wirePostedList();
    bool hasPostedCharge() const;
    bool alreadyCancelled(); // the selected line is reversed already: said so
    void cancelSelectedLine(charging::CancelStart start);
    void commitDepartment();
    void moveOn();
    void moveTo(int row, int col);
    void specimenStep(int row);
    bool medicineStep(int row);
    QString cell(int row, int col) const { return grdTable->TextMatrix(row, col); }
    void setCell(int row, int col, const QString& text) { grdTable->setTextMatrix(row, col, text); }
    clsRevenueCode& revenueCode();

    // The Enter steps of the price, quantity and amount: false when the value was refused (the editor
    // stays on the cell).
    bool commitPrice();
    bool commitQuantity();
    bool commitAmount();
    // A priced row whose code was refused or found nowhere holds no item: description, price, amount
    // emptied.
    void clearItem(int row);
    // A failure after the save committed: the rows go, Save/Print stays disabled, the message names the
    // slip the charges were saved under.
    void failedAfterSave(const std::exception& e);
    bool staysAfterSave_ = false;

    std::unique_ptr<clsRevenueCode> revenueCode_;

    void buildHeader();
    void buildEntryArea();
    void buildPostedList();
    void buildHiddenFrames();
    void clearHeader();
};
