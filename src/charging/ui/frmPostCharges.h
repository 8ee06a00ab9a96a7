#pragma once

#include "charging/ChargeSave.h"
#include "charging/EntryRowAmount.h"
#include "charging/ui/ChargeEntryOpener.h"
#include "platform/text/Money.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <memory>
#include <vector>

class clsRevenueCode;

namespace charging {
enum class CancelStart;
struct FoundItem;
struct PostedLine;
struct RateRow;
} // namespace charging

namespace ui {
class CellEditor;
class FlexGrid;
} // namespace ui

// The "Post Charges" window: the examinations, services, supplies, medicines and doctors' fees to be
// charged to the selected patient, typed row by row into the entry grid, saved under one charge slip
// and printed. Modeless; one default instance. Its work lives in several files: layout and opening
// (here), grid editing, item look-up and pricing, totals, and the save.
class frmPostCharges : public ui::Form<frmPostCharges>, public ChargeEntryOpener {
    Q_OBJECT
  public:
    // Columns of a charge entry row (grdTable).
    enum : int {
        colDepartment = 1,
        colCode = 2,
        colDescription = 3,
        colPrice = 4,
        colQuantity = 5,
        colAmount = 6,
        colItemList = 7, // "Y" item list; the stock location on medicine and supply rows
        colPriceFlag = 8,
        colInventory = 9,
        colLocation = 10,
        colStat = 11,
        colSpecimen = 12,
        colLabSection = 13,
        colDiscount = 14,
        colRequestNum = 15,
        colDosage = 16,
        colLast = 17,
        ColumnCount = 18
    };
    // Key filters of the entry columns.
    enum : int { filterNone = 0, filterUpperCase = 1, filterDigits = 2, filterPrice = 3 };
    // Rows typed by hand.
    static constexpr int MaxEntryRows = 8;

    frmPostCharges();
    ~frmPostCharges() override;

    // --- Patient header ---------------------------------------------------------------------------
    QGroupBox* frame3;
    QLineEdit *txtLastName, *txtFirstName, *txtMiddleName, *txtDob, *txtSex, *txtAge, *txtStatus, *txtAddress;
    QGroupBox* Frame1;
    QLineEdit *txtId, *txtPno, *txtRoom, *txtDateAdmitted, *txtDoctorName, *txtCompanyName, *txtInOut;

    // --- Requesting doctor and total ----------------------------------------------------------------
    QFrame* Frame2;
    QLabel* lblDoctor;
    QLineEdit* txtDoctorID;
    QPushButton* cmdDoctor;
    QLineEdit* txtDoctor;
    QLabel* lblGross;
    QLineEdit* txtGross;

    // --- Entry grid ---------------------------------------------------------------------------------
    QFrame* fraExams;
    ui::FlexGrid* grdTable;
    ui::CellEditor* txtEntry;

    QFrame* fraRemarks;
    QLabel* lblRemarks;
    QPlainTextEdit* txtRemarks;

    // --- Posted charges -----------------------------------------------------------------------------
    QGroupBox* fraList;
    ui::FlexGrid* mshflexList;
    QPushButton* cmdListofCharges;
    QPushButton* cmdReprint;
    QPushButton* cmdCancelCharge;
    QLabel* lblCancelHint;
    QLabel* lblTotalChargeCaption;
    QLabel* lblTotalCharge;
    QLineEdit* txtMessage;

    // --- Buttons ------------------------------------------------------------------------------------
    QFrame* Frame5;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdPackages;
    QPushButton* cmdExit;

    // --- Legend -------------------------------------------------------------------------------------
    QLabel* lblLegend;
    QFrame* shpLegend;
    ui::FlexGrid* grdRevenue;

    // --- Frames that nothing shows ------------------------------------------------------------------
    QGroupBox* frmMarkUps;
    QLabel *lblHolidayRate, *lblWeekendRate, *lblAfterFivePmRate, *lblStatRate;
    QFrame* Frame4;
    QCheckBox* chkStat;
    QCheckBox* chkDiscount;
    QGroupBox* fraDiscount;
    QLineEdit* txtDiscType;
    QPushButton* cmdDiscSearch;
    QLineEdit* txtDiscTypeDesc;
    QLineEdit* txtDiscountRate;
    QPushButton* cmdDiscount;
    QLabel* lblChargeslip;

    // --- Window values ------------------------------------------------------------------------------
    // The patient this window prices and saves for, read at its load and kept here: another window
    // loaded for another patient never changes them.
    QString PatientType;              // "I", "O" or "C"
    QString RoomClassID;              // room class of the prices ("H" for a company HMO account)
    bool CompanyAccountRates = false; // the account's company takes item rates
    QString CompanyAccountNum;        // that account
    bool NurseRequestMode = false;    // the window was loaded with ward requests
    // The ward requests handed over from the pending list, each as its row showed it then: their rows,
    // once saved, charge and close exactly these requests, at the amounts requested. Emptied by the load
    // steps.
    std::vector<charging::HandedOverRequest> WardRequests;
    // Keeps the request of every row now in the grid as handed over (the pending list calls it once the
    // rows are priced).
    void KeepHandedOverRequests();
    bool SearchDrugWithPatient = false;
    std::array<bool, ColumnCount> ColumnLookup{};
    std::array<int, ColumnCount> ColumnKeyFilter{};
    bool InventoryItemFound = false;
    double ItemOnHand = 0;
    int PNFAnswer = 0;
    Money TotalCharges;
    bool ListTotalMode = false;
    Money DiscountAmount;

    // Whether the editor does not open on a column (the locks live in the editor).
    bool ColumnLocked(int col) const;
    void setColumnLocked(int col, bool locked);
    // The window's revenue-code validator, made on first use.
    clsRevenueCode& RevenueValidator();

    // --- Opening (layout, header, legend) -----------------------------------------------------------
    bool CheckLabSection(const QString& labExamId);
    void LoadPatientInfo();
    void LoadMarkupRates();
    void InitEntryGrid();
    void FormatRevenueLegend();
    void LoadRevenueLegend();
    void cmdExit_Click();

    // --- Grid editing -------------------------------------------------------------------------------
    void grdTable_Click();
    void grdTable_EnterCell();
    void txtEntry_KeyPress(int& KeyAscii);
    // False when a step refused the value left in the editor.
    bool txtEntry_LeaveCell();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void cmdDoctor_Click();
    void txtDoctor_KeyPress(int& KeyAscii);
    void SumGrossAmount();
    void MoveToNextCell();
    void ShowCellEditor();
    bool QuantityEntered(int row) const;
    void LookupCode(const QString& code, bool doctorFeeRow);

    // --- Item look-up and pricing -------------------------------------------------------------------
    bool LookupItem(QString& code);
    void HideCellEditor();
    // Prices a handed-over row as its code is priced when typed here: a medicine or supply at its selling
    // price, any other item at the department's rate for the patient (room class, other-revenue rules,
    // the company's rate where the account takes them, the premium of the hour). A code found nowhere is
    // priced 0.00, which Save refuses.
    void PriceAsTyped(int row);

    // --- Stat, doctors' fees, duplicates ------------------------------------------------------------
    void ApplyStatRates();
    // Brings the row's amount up to date by the row's own rule (the stat pass's, or the amount requested
    // for a row as handed over) after a step changed its item, price or quantity, and the total with it.
    void PriceRow(int row, charging::EmptyQuantity emptyQuantity = charging::EmptyQuantity::NoAmount);
    bool LookupDoctorFee(const QString& code);
    void MoveToAmountCell();
    bool Check_Code(const QString& itemCode) const;
    bool ExamAlreadyEntered(int row, const QString& department, const QString& itemCode);
    bool IsUniqueItem(const QString& department, const QString& itemCode, int row) const;
    bool LookupSupplyItem(QString& code);

    // --- Discounts and totals -----------------------------------------------------------------------
    void GetDiscount();
    bool CompleteRow(int row) const;
    void GetTotalCharges();
    double GetDiscountAmount() const;
    bool QualifiedRow(int row) const;
    bool CheckDiscountCode(const QString& code);
    void chkDiscount_Click();
    void cmdDiscount_Click();
    void txtDiscType_KeyPress(int& KeyAscii);
    void cmdDiscSearch_Click();
    void chkStat_Click();
    void HandleDoctorIdKey(int& KeyAscii);

    // --- Helpers of the window ----------------------------------------------------------------------
    void GetStockOnHand(const QString& itemCode, const QString& location);
    // A row's quantity (as typed, or as its cell holds it) held to its item's stock: beyond it, the stock
    // message, the quantity becomes 1 and the amounts follow. False when it was beyond.
    bool QuantityWithinStock(int row, const QString& quantity);
    // Fills the doctor boxes when the doctor table has the doctor; whether it had.
    bool LoadRequestingDoctor(const QString& doctorId);
    QString GetBarcodePrefix(const QString& labSection);

    // --- Posted charges, packages, row deletion -----------------------------------------------------
    void Get_Charges();
    bool CheckCancelCharges(const QString& revenueID, const QString& itemID, const QString& refNum);
    bool HasCreditEntries(const QString& refNum, const QString& idNum);
    void cmdListofCharges_Click();
    void mshflexList_Click();
    void mshflexList_DblClick();
    void cmdCancelCharge_Click();
    void cmdReprint_Click();
    void cmdPackages_Click();
    void cmdDelete_Click();

    // --- Save/Print ---------------------------------------------------------------------------------
    void cmdSave_Click();
    bool SaveCharges();
    // The older save of one grid row as a generic request; nothing calls it.
    QString GetNextResultID();
    void SaveAsGenericRequest();
    void AppendChargingRows();

    // What the package and discount-type dialogs write into.
    ui::FlexGrid* EntryGrid() override { return grdTable; }
    void RecomputeTotal() override { GetTotalCharges(); }
    QLineEdit* DiscountTypeBox() override { return txtDiscType; }
    QLineEdit* DiscountTypeDescBox() override { return txtDiscTypeDesc; }

    // A cell of the entry grid (row, column) and its writing.
    QString cell(int row, int col) const;
    // A row of the entry grid with its cells and, for a handed-over row, its request.
    charging::ChargeEntryRow entryRow(int row) const;
    void setCell(int row, int col, const QString& text);

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void buildLayout();
    void connectEvents();
    void connectSave();
    void connectPosted();
    // The selected line of the posted-charges list and what it holds.
    bool onPostedLine() const;
    QString listCell(int col) const;
    charging::PostedLine selectedLine() const;
    bool alreadyCancelled();
    void cancelSelectedLine(charging::CancelStart start);
    bool hasFixedRate(int row) const;
    bool typedAmountDepartment(const QString& department, bool withItems, bool searchInventory) const;
    void enterDepartment();
    // The row as its request was handed over again, but for its quantity, stat and discount (its amount
    // follows): the user put its department or code back.
    void restoreRequest(int row, const charging::HandedOverRequest& request);
    // The Enter steps of the price, quantity and amount: false when the value was refused (the editor
    // stays on the cell).
    bool enterPrice();
    bool enterQuantity();
    bool enterAmount();
    void enterStat();
    void placeEditor();
    void leaveAndMoveOn();
    bool lookupItem(QString& code);
    Money departmentPrice(const QString& department, int kind, const QString& itemCode, const charging::RateRow& rates);
    // A found item's price for this window's patient: the department's price, the company's rate where
    // the account takes them, then the premium of the hour; `base` gets the price before the premium.
    Money itemPrice(const QString& department, int kind, const charging::FoundItem& item, Money& base);
    void chooseSpecimen(int row, const QString& itemCode);
    // A priced row whose code was refused or found nowhere holds no item: its description, price,
    // amount and the item's hidden cells are emptied (so it is neither complete nor totalled).
    void clearItem(int row);
    charging::ChargeSaveInput saveInput() const;
    // A failure after the save committed: the rows go, Save/Print stays disabled, the message names the
    // slip the charges were saved under.
    void failedAfterSave(const std::exception& e);

    std::unique_ptr<clsRevenueCode> revenueValidator_;
    // The slip and patient of the last committed save, and whether a failure after it kept the window.
    QString savedSlip_;
    QString savedIdNum_;
    bool staysAfterSave_ = false;
    // The older save path's grid row and the result ID it drew.
    int olderPathRow_ = 1;
    QString olderPathResultID_;

};
