#pragma once

// The demo hospital's generator, inside: the shared state of one run and, per database, the rows that
// the hospital's files and its patients leave there. A subsystem that needs demo rows adds them to the
// file of the database they go to (PatientData.cpp, ClinicalArea.cpp, Station.cpp, ...) and, for rows
// that follow what happens to a patient, calls them from the patient flow in Patients.cpp.

#include "demo/BulkInsert.h"
#include "demo/DemoData.h"
#include "demo/DemoHospital.h"
#include "demo/Random.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace demo {

// Room classes A-J: the factor on the class A price.
double classRate(int price, int cls);
double roundTo5(double v);
// Date-times as the stand-in stores them.
QString ts(const QDateTime& d);
QString dateOnly(const QDate& d);
inline QString s(const char* text) {
    return QString::fromUtf8(text);
}
inline constexpr const char* kClasses = "ABCDEFGHIJ";

struct Room {
    QString id;
    QString station;
    int cls;
};

// An admission or an out-patient visit.
struct Encounter {
    QString idNum;
    QString hospNum;
    bool inPatient;
    bool current;
    QDateTime admitted;
    QDateTime discharged; // invalid while admitted
    QString room;
    int cls;
    QString account;
    QString doctor;
    QString type() const { return s(inPatient ? "I" : "O"); }
};

// One line of a charge slip, as the databases record it.
struct ChargeLine {
    const Encounter* e = nullptr;
    QString slip;
    QString rev;
    QString item;
    QString description;
    int qty = 1;
    double amount = 0;
    QDateTime when;
    QString user;
    QString doctor;
    QString requestNum; // the ward request that the charge closed, if any
};

// Departments whose results are written in this module, and where an item's result is kept: where the
// result list opens it (ear care for items 846 and 847 and for every EEG item, EMG, else a template).
enum class ResultKind { Template, EarCare, Emg };
extern const std::set<QString> kResultDepartments;
ResultKind resultKindOf(const QString& rev, const QString& item);

class Generator {
  public:
    Generator(db::Connection& c, const Options& o);
    Summary run();

    BulkInsert table(const char* name, const char* columns, int rows = 100) {
        return BulkInsert(c_, s(name), s(columns).split(QLatin1Char(',')), rows);
    }
    QDateTime notAfterNow(const QDateTime& at) const { return at < now_ ? at : now_; }
    // A moment on a day before today, or earlier today (never after the hospital's "now").
    QDateTime daysAgo(int days, int hourLow = 7, int hourHigh = 20);
    QString stationOf(const QString& room) const;
    QString doctorName() { return s("DR. ") + s(r_.pick(data::lastNames)); }

    // --- The hospital's files, by database -----------------------------------------------------
    void hospitalRecord(); // PatientData.cpp
    void switches();       // ClinicalArea.cpp: module settings and switches
    void departments();    // BuildFile.cpp: the revenue codes and the price lists
    void items();
    void laboratory();
    void doctors();
    void rooms();
    void companies();
    void places();
    void packages();
    void holidays();
    void medicines(); // Inventory.cpp
    void users();     // Password.cpp: users, their rights and revenue access
    void templates(); // ClinicalArea.cpp: result templates
    void patients();  // Patients.cpp: the patients and everything that happens to them
    void counters();  // ClinicalArea.cpp: the number counters, after the patients

    db::Connection& c_;
    Options o_;
    Random r_;
    QDateTime now_;
    Summary summary_;
    std::vector<QString> doctors_, cardiologists_, accounts_, packageIds_, nurses_, audiometrists_;
    std::vector<Room> rooms_;
    std::vector<std::size_t> icuRooms_, wardRooms_;
    std::map<QString, std::vector<QString>> userRevenues_;
    std::map<QString, std::vector<int>> formats_;
    std::map<QString, QString> stationOfRoom_;
    std::map<QString, long long> deptRequestNo_;
    // Items and stock by department, and the users who may charge each department.
    std::map<QString, std::vector<const data::Item*>> itemsOf_;
    std::map<QString, std::vector<const data::Medicine*>> stockOf_;
    std::map<QString, std::vector<QString>> chargers_;
    long long nextSlip_ = 1;
    long long nextResult_ = 1;
    long long nextRequest_ = 1;
    long long nextAssessment_ = 1;
    long long nextEcg_ = 1;
    long long nextCreditMemo_ = 1;
};

// --- What happens to the patients, by database (each flushes its rows at the end) -----------

// Patient_Data: the patients, their admissions and out-patient visits.
class PatientDataRows {
  public:
    explicit PatientDataRows(Generator& g);
    // A new patient in the master file; his name as "LAST, FIRST MIDDLE".
    QString patient(const QString& hospNum);
    // His admissions and visits, with their details.
    std::vector<Encounter> encounters(const QString& hospNum);
    void flush();

  private:
    Generator& g_;
    std::vector<int> surnames_;
    long long admissionNo_ = 0, visitNo_ = 0, erNo_ = 0;
    BulkInsert master_, admissions_, visits_, details_;
};

// Billing: the charge lines of the patients' bills, cash assessments and credit memos.
class BillingRows {
  public:
    explicit BillingRows(Generator& g);
    void chargeLine(const ChargeLine& line);
    // An out-patient who pays at the cashier; results go to the module's files.
    void cashAssessments(const Encounter& e, const QString& patientName, class ClinicalAreaRows& results);
    void flush();

  private:
    Generator& g_;
    long long orNo_ = 0;
    BulkInsert dailyBill_, opdBill_, assessments_, creditMemos_;
};

// Inventory: medicines and supplies on the patients' stock cards.
class InventoryRows {
  public:
    explicit InventoryRows(Generator& g);
    // One stock-card line (and now and then its return); the number of lines written.
    int stockLine(const Encounter& e, const QString& rev, const QString& slip, const QDateTime& when,
                  const QString& user);
    void flush();

  private:
    Generator& g_;
    BulkInsert stockCard_;
};

// Clinical_Area: the module's charge records, department requests, results, remarks and audit lines.
class ClinicalAreaRows {
  public:
    explicit ClinicalAreaRows(Generator& g);
    void departmentRequest(const ChargeLine& line);
    // The module's record of a charged exam of a result department, with its result when written.
    void resultRecord(const ChargeLine& line);
    // A written result for a charged or assessed exam, dated after it; its number.
    long long result(const QString& rev, const QString& item, const QString& ref, const Encounter& e,
                     const QDateTime& charged, const QString& user);
    // The module's record of an assessed exam with its result.
    void assessedResult(const Encounter& e, const QDateTime& when, const QString& rev, const QString& item,
                        const QString& ref, double amount, const QString& user, long long result);
    void slipEnd(const Encounter& e, const QString& slip, const QDateTime& when, const QString& user);
    void flush();

  private:
    Generator& g_;
    const QDateTime recent_;
    BulkInsert generic_, templateResults_, earResults_, emgResults_, deptRequests_, remarks_,
        trail_;
};

// The departments' own files: laboratory, radiology and the heart station's ECG tables (the
// connection's default database).
class DepartmentRows {
  public:
    explicit DepartmentRows(Generator& g);
    void request(const ChargeLine& line);
    // The electrocardiogram and Holter requests of the heart station, read or waiting.
    void heartStation(const ChargeLine& line);
    void waitingEcg(const Encounter& e, const QString& item, const QString& asked);
    void flush();

  private:
    Generator& g_;
    BulkInsert labMaster_, radioRequests_, ecgMaster_, ecgLog_, ecgReadings_, holter_;
};

// STATION: the wards' requests, discharge notices and the departments' clearances.
class StationRows {
  public:
    explicit StationRows(Generator& g);
    // A ward request that the charge line closes; its number.
    QString closedRequest(const ChargeLine& line);
    // Requests still waiting for a patient in the hospital now.
    void pendingRequests(const Encounter& e, DepartmentRows& departments);
    // A discharge notice, and the clearances of some of the departments that charged him.
    void dischargeNotice(const Encounter& e, const std::vector<QString>& charged);
    void flush();

  private:
    void logbook(const QString& requestNum, const Encounter& e, const QString& type, const QString& item,
                 double amount, int qty, const QString& section, const QString& asked, const QString& rev,
                 const QString& doctor, const QString& nurse, const QString& description,
                 const QString& stat, const QString& specimen, const db::Value& status,
                 const db::Value& slip, const db::Value& processed, const db::Value& processBy);

    Generator& g_;
    BulkInsert communication_, logbook_, notices_, clearances_;
};

} // namespace demo
