#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

// The in-house components and shared objects are only held here; a file that uses one includes its
// header.
class clsGlobal;
class clsOutpatientSearch;
class clsUserSetting;
namespace components {
class DrugListComponent;
}
namespace Dannovar {
class clsRegistration;
}
namespace Karbeno {
class clsPatientSearch;
}
namespace Obrelan {
class clsRequest;
class clsResults;
}
namespace Quendix {
class KeyPress;
}
namespace Tolmera {
class clsDrug;
}
namespace Varnex_User {
class clsCurrentUser;
}
namespace Vistrel {
class clsCodeSearch;
}
namespace report {
class Report;
}

// A shared object that is created the first time it is used. It is created where it is first used, so
// the shared state may hold an object of a subsystem that it only names.
template <class T>
class OnFirstUse {
public:
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    T& get() {
        if (!p_) p_ = std::make_shared<T>();
        return *p_;
    }
    bool created() const { return p_ != nullptr; }

private:
    std::shared_ptr<T> p_;
};

// The shared state of the program: values that several windows set and read, and the operations that
// work on them. One global object, resettable for tests with `Module1 = {}`.
struct Module1State {
    Module1State();
    ~Module1State();
    Module1State(Module1State&&) noexcept;
    Module1State& operator=(Module1State&&) noexcept;

    // In-house components, created at start-up and kept for the whole run.
    std::unique_ptr<Varnex_User::clsCurrentUser> CurrentUser;
    std::unique_ptr<Tolmera::clsDrug> DrugComponent;
    std::unique_ptr<Vistrel::clsCodeSearch> CodeSearch;
    std::unique_ptr<Karbeno::clsPatientSearch> PatientSearch;
    std::unique_ptr<Quendix::KeyPress> KeyPressHelper;
    std::unique_ptr<Obrelan::clsRequest> NursingRequests;
    std::unique_ptr<Obrelan::clsResults> NursingResults;
    // Senfaril.clsListGeneric when the hospital lists drugs by generic name, else Pemboral.clsListDrugs.
    std::unique_ptr<components::DrugListComponent> DrugList;
    std::unique_ptr<components::DrugListComponent> PlainDrugList;

    OnFirstUse<clsUserSetting> UserSetting;
    // The out-patient look-up of the ECG windows.
    OnFirstUse<clsOutpatientSearch> OutpatientSearch;
    // The audit-trail writer.
    OnFirstUse<clsGlobal> SharedGlobal;
    // The patient-registration component, created by the patient list on first use.
    std::shared_ptr<Dannovar::clsRegistration> RegistrationComponent;

    // --- Report printing ---------------------------------------------------------------------------
    // The one opened report: set by modFunctions::OpenReport, shown by the viewer, released when a
    // viewer window unloads.
    std::shared_ptr<report::Report> CurrentReport;
    // ------------------------------------------------------------------------------------------------

    bool RegistrationCreated = false;

    // A scratch recordset that a reader opens, reads and closes.
    db::Recordset SharedRecordset;

    // The hospital record.
    QString HospitalCompany;
    QString HospitalAddress;
    QString HospitalTIN;
    QString ClientName;
    QString MTSServerName;
    bool IsHmoRate = false;
    bool ByGeneric = false;

    // The module settings.
    bool AllowSingleRevenue = false;
    bool AllowShowLabSpecimen = false;
    bool AllowShowDiscount = false;
    bool AllowNewStatRate = false;
    bool AllowHMORate = false;
    bool AllowAssessmentRateG = false;
    bool AllowHmoSocializedPricing = false;

    // The hospital switches, re-read before each pricing and save.
    bool AllowZeroOnHand = false;
    bool AllowHMOPriceToAllPatients = false;
    bool ActivatePNF = false;
    bool IsForBIR = false;
    bool AllowCashCreditMemo = false;

    // The user's department and working revenue.
    QString DeptCode;
    QString DeptName;
    QString RevenueCode;
    QString RevenueName;
    QString MasterTable;
    QString GenericDatabase;
    QString GenericModule;

    QString CurrentDeptCode;
    QString ResultDeptCode;
    bool ResultInquiryMode = false;
    QString ResultItemID;
    QString ResultAmount;
    QString SelectedResultID;

    QDateTime ServerDate;
    QDateTime ReportDate;

    // (0) cash assessment, (1) charging; (1) also holds the personal-account switch when it is loaded.
    std::array<bool, 2> TransactionMode{};

    // The patient being charged and the row being priced.
    QString PatientType;
    QString RoomClassID;
    QString RowRevenueID;
    QString LabSectionID;
    QString LocationID;
    QString ChargeSpecimenID;
    double BasePrice = 0;
    QString ChargeSlipFormat;
    QString SlipPatientClass;
    QString PrintChargeSlipNo;
    QString PackageCode;
    bool IsHoliday = false;
    QString HolidayName;
    QString HolidayGreeting;

    // Ward requests handed to the charge window.
    bool NurseRequestMode = false;
    QString NurseRequestDoctorID;
    QString NurseRequestStationID;

    // The receivable list's patient.
    QString ReceivableHospNum;
    QString ReceivableIdNum;
    QString ReceivablePatientType;
    QString ReceivableSearchMode;

    // The user accepted by the access-code box for one transaction.
    QString ValidatedUserID;
    QString ValidatedUserName;

    // The examination being requested.
    bool RemarksCancelled = false;
    bool AMPickUp = false;
    bool ManySpecimens = false;
    bool UsePortable = false;
    bool PatientTransferred = false;
    QString ExamAmount;
    QString ExamStat;
    QString ExamRemarks;
    QString ExamSpecimenID;
    QString TransplantID;
    QString DialysisID;
    QString ProcedureReason;
    QString RequestingDoctorCode;
    QString RequestingDoctorName;

    // ---- Start-up ----
    // (The program's entry and its splash log are Startup::Main and Startup::LogStartupStep, with the
    // windows.) The loaders read through StartupLoaders and keep what they read here.

    void LoadHospitalInfo();
    void LoadModuleSettings();
    // The working revenue; with none the values stay as they are.
    void LoadWorkingRevenue();
    // The user's department; with none the values stay as they are.
    void LoadUserDepartment();
    void SetGenericTableNames();

    // The database server's date and time, kept in ServerDate.
    QDateTime GetServerDate();

    // Key codes: letters to their capitals (fmt::upperCaseKey), an apostrophe stored as a back-quote.
    static int NormalizeKeyAscii(int KeyAscii);
    static int UpperCaseKeyAscii(int KeyAscii);

    // The account number of an admission or visit ("" when there is none); PatientAccount::AccountNum
    // on the program's connection.
    QString GetPatientAccountNum(const QString& idNum);
    // Loads whether patients with a personal account may be charged into TransactionMode[1].
    void LoadAllowPersonalAccountCharging();

    // The program's one connection (the sign-in component's).
    db::Connection& connection() const;

    // ---- Charging ----
    // The account of the patient being priced and its company's mark-up (percent) and business
    // class, as the pricing helpers last loaded them.
    QString AccountNum;
    double AccountMarkup = 0;
    QString BusinessClass;
};

extern Module1State Module1;
