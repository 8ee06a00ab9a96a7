#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

// The receivable entry window ("ReceivableEntry"): late charges of the patient chosen in the receivable
// list are typed into the entry grid, priced, saved under a charge slip and printed; posted charges are
// listed and cancelled. A variant of the charge window: it keeps its own patient, room class, company
// rates and nursing-request mode, so that a charge window open beside it prices and saves as before.
class frmReceivableEntry : public ui::Form<frmReceivableEntry> {
    Q_OBJECT
  public:
    frmReceivableEntry();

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
    std::array<bool, 16> LockedColumns{};  // the editor is not laid over a locked column
    std::array<int, 16> ColumnKeyTypes{};  // 1 upper case, 2 digits only, 3 and 0 no filter
    std::array<bool, 16> LookupColumns{};  // Enter there runs the code look-up

    // --- Opening ------------------------------------------------------------------------------------------
    void LoadPatientInfo();
    void LoadMarkupRates();
    void LoadRevenueLegend();
    void FormatRevenueLegend();
    void LoadRequestingDoctor(const QString& doctorID);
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
    QLineEdit* txtEntry;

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

    // --- Handlers -------------------------------------------------------------------------------------
    void cmdExit_Click();

  protected:
    void Form_Load() override;

  private:
    void buildHeader();
    void buildEntryArea();
    void buildPostedList();
    void buildHiddenFrames();
    void clearHeader();
};
