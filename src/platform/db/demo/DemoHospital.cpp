/*
 * Builds a complete, invented hospital database out of the lists in the demo data and a seeded
 * random generator. createDemoDatabase() opens a temporary file, loads the table definitions,
 * calls generate(), and then moves the result into place. generate() runs one Generator inside a
 * single transaction. Its early steps write the reference tables and also remember ids, rooms,
 * rights and formats in member fields; patients() then draws on those fields for admissions,
 * visits, charges, requests and results. The running numbers used along the way are stored last,
 * so the reference steps must come before patients() and counters() after it.
 */
#include "platform/db/demo/DemoHospital.h"

#include "core/modEncryption.h"
#include "platform/db/StandIn.h"
#include "platform/db/demo/BulkInsert.h"
#include "platform/db/demo/DemoData.h"
#include "platform/db/demo/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <stdexcept>

namespace demo {

namespace {

// code, password, access code, last, first, middle, position
const DemoUser kUsers[] = {
    {"1001", "admin", "1111", "SANTOS", "RICARDO", "MERCADO", "SYSTEM ADMINISTRATOR"},
    {"1002", "demo", "2222", "REYES", "MARIA", "LOPEZ", "CHARGE CLERK"},
    {"1003", "demo", "3333", "CRUZ", "JOEL", "BAUTISTA", "RESULT ENCODER"},
    {"1004", "demo", "4444", "GARCIA", "TERESITA", "VILLANUEVA", "ASSESSMENT CLERK"},
    {"1005", "demo", "5555", "MENDOZA", "ANTONIO", "RAMOS", "ECG TECHNICIAN"},
    {"1006", "demo", "6666", "TORRES", "KRISTINE", "AQUINO", "PHYSICAL THERAPIST"},
    {"1007", "demo", "7777", "FLORES", "EDUARDO", "CASTILLO", "DEPARTMENT SUPERVISOR"},
    {"1008", "demo", "8888", "NAVARRO", "ANGELICA", "DOMINGO", "EYE CARE TECHNICIAN"},
    {"1009", "demo", "9999", "SALAZAR", "ROSARIO", "DIZON", "MIDWIFE"},
    {"1010", "demo", "1010", "DE LEON", "FRANCIS", "PASCUAL", "NEUROLOGY AIDE"},
};
// Fixes the length of the three per-user arrays below, which are matched to kUsers by position. A
// user inserted in the middle therefore needs a row at the same place in each of them. A row left
// out at the end still compiles and becomes a null pointer, or 0 in kCanChangeSettings.
constexpr int kUserCount = static_cast<int>(sizeof(kUsers) / sizeof(kUsers[0]));

// Menu rights per user: codes 1-10 (1 File, 3 Cash Assessment, 4 Post Charge, 5 User Rights,
// 6 Module Setting, 8 Assessment, 9 Results); 'x' = no row, '1' allowed, '0' refused.
const char* const kMenuRights[kUserCount] = {
    "1x11110111", "1x01000000", "1x01000010", "1x10000100", "1x01000010",
    "1x01000010", "1x11010110", "1x01000010", "1x11000110", "1x00000000",
};
// Whether the user may change the module settings.
const int kCanChangeSettings[kUserCount] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0};

// Revenue access per user: department code and setting letter; status 0 when the letter is lower case.
const char* const kAccess[kUserCount] = {
    "LB:Y XR:Y US:Y CT:Y PT:Y HS:Y NU:Y PA:Y EY:Y MI:Y MM:Y WC:Y HC:Y MG:Y EC:Y EG:Y AU:Y NE:Y PH:D CS:D "
    "MD:Y RR:Y",
    "PA:Y EY:Y MD:Y RR:I CS:D",
    "HC:Y MG:Y EG:Y AU:Y NE:d",
    "LB:Y XR:Y US:Y HS:Y PT:D",
    "HS:Y MD:Y PA:N",
    "PT:Y RR:D",
    "LB:Y XR:Y US:Y HS:Y PT:Y PA:Y EY:Y WC:Y HC:Y EC:Y EG:Y MG:Y MD:Y",
    "EC:Y HC:I",
    "WC:Y US:Y MM:Y LB:d",
    "NE:D EG:n",
};

// Room classes A-J: the factor on the class A price.
constexpr std::array<double, 10> kClassFactor = {1.00, 1.10, 1.20, 1.35, 1.50, 0.80, 1.05, 1.60, 1.80, 2.00};
// Letter for each class index, in the same order as kClassFactor, so index 0 is A and index 9 is
// J.
constexpr const char* kClasses = "ABCDEFGHIJ";

double roundTo5(double v) {
    return std::round(v / 5.0) * 5.0;
}
// Price of an item in one room class, given the class A price. With a price of 500, class index 1
// gives 550 and index 5 gives 400. The index must lie in 0 to 9, because the array access does no
// range check.
double classRate(int price, int cls) {
    return roundTo5(price * kClassFactor[static_cast<std::size_t>(cls)]);
}

// Text form of a moment as the tables store it; this layout also sorts correctly as plain text. An
// invalid date and time gives an empty string, so callers test for an open stay first and store a
// null instead.
QString ts(const QDateTime& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// Gives a bare date the same shape as ts(), with the time fixed at midnight, so that both kinds of
// column can be compared as text.
QString dateOnly(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// A room as patients() needs it. The class is kept as an index into kClassFactor, not as the
// letter written to the room table.
struct Room {
    QString id;
    QString station;
    int cls;
};

// One stay or visit of a patient, held in memory while its charges, requests and results are
// produced. Both kinds share this form so that one loop can handle them; inPatient decides which
// tables and prices apply.
struct Encounter {
    QString idNum;
    QString hospNum;
    bool inPatient;
    bool current;
    QDateTime admitted;
    QDateTime discharged; // invalid while admitted
    // Left empty for out-patients, and written as an empty RoomID on their charges.
    QString room;
    // Class index used to price the charges: the room's class for an admission, 0 or 6 for an
    // out-patient visit.
    int cls;
    // Who pays: a company account, the patient's own hospital number, or empty. patients()
    // compares it with hospNum to find the out-patients who settle at the cashier.
    QString account;
    QString doctor;
};

// Departments whose results are written in this module, with how they are kept.
enum class ResultKind { Template, EarCare, Emg, Eeg };
// Membership also decides whether a charge gets a row in the generic master table and may have a
// written result. The map is sorted by department code, and templates() hands out format ids in
// that order, so a new Template department shifts the ids of the departments that sort after it.
const std::map<QString, ResultKind> kResultDepartments = {
    {"HC", ResultKind::EarCare},  {"MG", ResultKind::Emg},      {"EG", ResultKind::Eeg},
    {"EC", ResultKind::Template}, {"EY", ResultKind::Template}, {"AU", ResultKind::Template},
    {"NE", ResultKind::Template}, {"PA", ResultKind::Template}, {"WC", ResultKind::Template},
    {"HS", ResultKind::Template}, {"US", ResultKind::Template}, {"PT", ResultKind::Template},
};

// Writes the whole data set through one connection. It is meant for a single run(): the counters
// and remembered lists start empty and are only added to, so a second run would continue from the
// first one's numbers.
class Generator {
  public:
    // Fixes "now" at 09:30 on the chosen day, which the rest of the class uses in place of the
    // system clock. The five departments listed here number their own requests, and each series
    // starts at 1.
    Generator(db::Connection& c, const Options& o) : c_(c), o_(o), r_(o.seed) {
        now_ = QDateTime(o_.today, QTime(9, 30, 0), Qt::UTC); // wall-clock times, no zone look-ups
        for (const char* rev : {"PA", "EY", "HC", "EC", "HS"})
            deptRequestNo_[s(rev)] = 1;
    }

    // The order matters in two ways. patients() reads the doctors, rooms, accounts, packages,
    // nurses, audiometrists, rights and formats that earlier steps collect, and counters() needs
    // the final numbers from patients(). The steps also share one random generator, so adding a
    // draw or swapping two steps changes what the later ones draw from the same seed.
    Summary run() {
        hospital();
        departments();
        items();
        laboratory();
        doctors();
        rooms();
        companies();
        places();
        packages();
        medicines();
        holidays();
        users();
        templates();
        patients();
        counters();
        return summary_;
    }

  private:
    // Prepares inserts for one table. The column list is split at the commas without trimming, so
    // it must hold no spaces around the names. Values are matched to columns by position only,
    // which means a change to a list here needs the same change in each add() for that table.
    BulkInsert table(const char* name, const char* columns, int rows = 100) {
        return BulkInsert(c_, s(name), s(columns).split(QLatin1Char(',')), rows);
    }

    // Caps a follow-up event at the present. With now at 09:30, an event due at 10:00 is recorded
    // as 09:30, and one at 09:10 stays as it is.
    QDateTime notAfterNow(const QDateTime& at) const { return at < now_ ? at : now_; }

    // A moment on a day before today, or earlier today (never after the hospital's "now").
    QDateTime daysAgo(int days, int hourLow = 7, int hourHigh = 20) {
        // For days = 0 the drawn hour can fall later than 09:30, a time that has not happened yet
        // in the demo hospital.
        const QDateTime at(o_.today.addDays(-days),
                           QTime(r_.between(hourLow, hourHigh), r_.between(0, 59), r_.between(0, 59)),
                           Qt::UTC);
        // A future moment is replaced by one from a minute to three hours before now, so between
        // 06:30 and 09:29. In that case the hour limits passed in no longer apply.
        return at < now_ ? at : now_.addSecs(-r_.between(60, 3 * 3600));
    }

    // --- Settings and switches -------------------------------------------------------------
    void hospital() {
        // Two tables named tbHospitalInfo are filled here, one in Patient_Data and one in
        // Clinical_Area. They have different columns, so the prefix before the two dots is what
        // tells them apart.
        c_.execute(s("INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, isHmoRate, ClientName, "
                     "MTSServerName, ByGeneric, OPDPassword) VALUES (?,?,?,?,?,?,?)"),
                   db::Params{s("SAN LORENZO GENERAL HOSPITAL"), s("1250 RIZAL AVENUE, STA. CRUZ, MANILA"), 1,
                              s("SLGH"), s(""), 0, s("SUPERVISOR")});
        c_.execute(s("INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, "
                     "IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR) VALUES (?,?,?,?,?)"),
                   db::Params{1, 1, 0, 1, 0});
        // Twenty-three columns, placeholders and values, matched by position. The first ten values
        // are switches, the next ten are rates (30 for STATRATE, 20 for HolidayRate and so on),
        // then come two times and the counter. The two weekend times share one date, so they
        // differ only in the time of day, 17:00 and 08:00.
        c_.execute(
            s("INSERT INTO Clinical_Area..tbGenericModuleSettings (AllowSingleRevenue, "
              "IsAllowShowLabSpecimen, IsAllowShowDiscount, isAllowNewStatRate, IsAllowHMORate, "
              "IsAllowAssessmentRateG, AllowHmoSocializedPricing, isAllowHolidayRate, "
              "isAllowAfterFivePMRate, isAllowWeekendRate, STATRATE, HolidayRate, AfterFivePmRate, "
              "WeekendRate, MaxMarkupRate, StatAndAfterFivePmRate, StatAndWeekendRate, HolidayAndWeekend, "
              "HolidayAndAfterFivePmRate, WeekendAfterFive, dtWeekendStartMarkup, dtWeekendEndMarkup, "
              "NurseRequestCtr) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            db::Params{0,
                       1,
                       0,
                       1,
                       1,
                       0,
                       0,
                       1,
                       1,
                       1,
                       30,
                       20,
                       15,
                       10,
                       50,
                       40,
                       35,
                       25,
                       30,
                       20,
                       s("1900-01-01 17:00:00"),
                       s("1900-01-01 08:00:00"),
                       1});
        auto generic = table("Clinical_Area..tblGenericSettings", "ID,Description,Status");
        generic.add({s("1"), s("PRINT CHARGE SLIP AFTER SAVE"), 1});
        generic.add({s("2"), s("CASH CREDIT MEMO ALLOWED"), 1});
        generic.add({s("3"), s("PERSONAL ACCOUNT CHARGING"), 0});
        generic.flush();
        c_.execute(s("INSERT INTO Inventory..tbInvSwitch (IDKey, KeyValue) VALUES (?, ?)"),
                   db::Params{s("89"), 0});
    }

    // Writes the department list and the laboratory sections. The department codes are the keys
    // used throughout the generator; users() looks up each code in kAccess among them and fails on
    // one that is absent.
    void departments() {
        auto t = table("Build_File..tbCoRevenueCode",
                       "RevenueID,ItemName,DRCR,LGRP,recordstatus,LocationID,StockCardRevenueID,WithItems,"
                       "SearchInventory,IsRequestable");
        for (const auto& d : data::departments)
            t.add({s(d.code), s(d.name), s(d.drcr), s(d.lgrp), s("A"), s(d.locationId), s(d.stockRevenue),
                   s(d.withItems), d.searchInventory, d.requestable});
        t.flush();
        auto sections = table("Laboratory..tbLabSection", "LabSectionID,LabSection,BarcodeID");
        for (const auto& l : data::labSections)
            sections.add({s(l.id), s(l.name), s(l.barcodePrefix)});
        sections.flush();
    }

    // --- Price lists ------------------------------------------------------------------------
    void items() {
        // Each item gets one price row with ten class rates. Items outside the laboratory also get
        // a row of HMO rates, and some departments have an extra table of their own. The tables
        // are filled side by side in one pass over the items, and laboratory() adds the exam rows
        // for the LB items later.
        auto listing =
            table("Billing..tbBillExamListing", "RevenueID,ItemID,Description,FixRate,Status,Common,RateA,"
                                                "RateB,RateC,RateD,RateE,RateF,RateG,RateH,RateI,RateJ");
        auto other = table("Build_File..tbCoOtherRevenue",
                           "OtherRevenueID,OtherSectionid,OtherRevenue,HMORateA,HMORateB,HMORateC,HMORateD,"
                           "HMORateE,HMORateF,HMORateG,HMORateH,HMORateI,HMORateJ,Status");
        auto xray = table("Build_File..tbCoXrayExam", "XrayexamID,Isprocedure,Openquantity,MaxQty");
        auto ultra = table("Build_File..tbCoultraExam", "UltraexamID,Isprocedure,Openquantity,MaxQty");
        auto ct = table("Build_File..tbCoCTExam", "CtExamID,rateF");
        auto rts = table("Build_File..tbCoRtsExam", "RtsExamID,rateF");
        auto nuc = table("Build_File..tbCoNucExam", "NucExamID,rateF");
        auto hs = table("Build_File..tbCoHSExam", "HSExamID,rateF");
        auto pt = table("Build_File..tbcoPTExam", "PTExamID,HMOIcuRate,IcuRate,rateF");
        for (const auto& it : data::items) {
            const QString rev = s(it.revenue);
            const QString code = s(it.code);
            db::Params row;
            row.reserve(16);
            // The six leading columns of the listing, in column order. FixRate is N for OR and ER
            // and Y for the rest, and about 40 percent of the items are marked as common.
            for (const QString& v : {rev, code, s(it.description), s(rev == "OR" || rev == "ER" ? "N" : "Y"),
                                     s("A"), s(r_.percent(40) ? "Y" : "N")})
                row.emplace_back(v);
            // Appends RateA to RateJ in class order; together with the six values above this fills
            // the sixteen columns.
            for (int k = 0; k < 10; ++k)
                row.emplace_back(classRate(it.price, k));
            listing.add(std::move(row));
            // Laboratory items get no row among the other revenues.
            if (rev != "LB") {
                db::Params o;
                o.reserve(14);
                for (const QString& v : {code, rev, s(it.description)})
                    o.emplace_back(v);
                // The HMO rate is 90 percent of the rounded class rate, rounded again. For a price
                // of 500, class B costs 550 and its HMO rate is 495.
                for (int k = 0; k < 10; ++k)
                    o.emplace_back(roundTo5(classRate(it.price, k) * 0.9));
                o.emplace_back(s("A"));
                other.add(std::move(o));
            }
            // Index 5 is class F with the factor 0.80, so a price of 500 gives 400. The
            // single-rate exam tables below store this value. The therapy table takes it too, next
            // to two ICU rates at 1.6 and 1.8 times the price, and it receives PA and RR items as
            // well as PT; a PA item therefore lands in two of these tables.
            const double rateF = classRate(it.price, 5);
            // Drawn for every item although only XR and US use it, so the number of draws does not
            // depend on the department. A procedure gets an open quantity and a higher maximum: 3
            // for XR and 2 for US, against 1 otherwise.
            const bool procedure = r_.percent(15);
            if (rev == "XR")
                xray.add({code, procedure ? 1 : 0, procedure ? 1 : 0, procedure ? 3 : 1});
            else if (rev == "US")
                ultra.add({code, procedure ? 1 : 0, procedure ? 1 : 0, procedure ? 2 : 1});
            else if (rev == "CT")
                ct.add({code, rateF});
            else if (rev == "PA")
                rts.add({code, rateF});
            else if (rev == "NU")
                nuc.add({code, rateF});
            else if (rev == "HS")
                hs.add({code, rateF});
            // Physical therapy, and the other revenues that carry ICU rates.
            if (rev == "PT" || rev == "PA" || rev == "RR")
                pt.add({code, roundTo5(it.price * 1.6), roundTo5(it.price * 1.8), rateF});
        }
        // The tables are separate local objects, so the loop goes over their addresses. A table
        // added to this method belongs in the list as well.
        for (auto* t : {&listing, &other, &xray, &ultra, &ct, &rts, &nuc, &hs, &pt})
            t->flush();
        // Ids 01 to 10 are the same range that patients() draws from for the dosage on a pharmacy
        // line. If entries are removed here, that range must shrink too.
        auto dosage = table("Build_File..tbCoDosage", "DosageID,Frequency,Description");
        const char* dosages[][3] = {
            {"01", "1", "ONCE A DAY (OD)"},         {"02", "2", "TWICE A DAY (BID)"},
            {"03", "3", "THREE TIMES A DAY (TID)"}, {"04", "4", "FOUR TIMES A DAY (QID)"},
            {"05", "6", "EVERY 4 HOURS (Q4H)"},     {"06", "4", "EVERY 6 HOURS (Q6H)"},
            {"07", "3", "EVERY 8 HOURS (Q8H)"},     {"08", "1", "AT BEDTIME (HS)"},
            {"09", "1", "AS NEEDED (PRN)"},         {"10", "1", "IMMEDIATELY (STAT)"}};
        for (const auto& d : dosages)
            dosage.add({s(d[0]), s(d[1]), s(d[2])});
        dosage.flush();
    }

    // Writes the specimens, one exam row for each LB item, the links between exams and specimens,
    // and the members of each profile. The specimens of an exam follow from its section, with
    // exceptions for single exam codes.
    void laboratory() {
        auto specimen = table("Build_File..tbcoLabSpecimen", "SpecimenID,Specimen");
        for (const auto& sp : data::specimens)
            specimen.add({s(sp.id), s(sp.name)});
        specimen.flush();
        auto exam = table("Build_File..tbcoLabExam",
                          "LabExamID,LabExam,LabSectionID,Stat,Isprocedure,Openquantity,MaxQty,IsProfile");
        auto link = table("Build_File..tbcoLabSpecimenExam", "LabExamID,SpecimenID");
        for (const auto& it : data::items) {
            if (QLatin1String(it.revenue) != QLatin1String("LB"))
                continue;
            const QString code = s(it.code);
            // True when any entry of the profile list carries this code, which marks the exam as a
            // group of other exams.
            bool profile = false;
            for (const auto& p : data::labProfiles)
                profile = profile || code == s(p.profile);
            // For laboratory items the extra field holds the section id; packages() and the ward
            // requests in patients() read it the same way.
            const QString section = s(it.extra);
            // Here procedures are two fixed codes instead of a random share as in items(). They
            // get an open quantity and a maximum of 3.
            const bool procedure = code == "1040" || code == "1058";
            exam.add({code, s(it.description), section, s(r_.percent(70) ? "Y" : "N"), procedure ? 1 : 0,
                      procedure ? 1 : 0, procedure ? 3 : 1, profile ? 1 : 0});
            // Specimens by section: blood for hematology and chemistry, and so on.
            QStringList ids;
            // The choice goes by section first, then by code inside it: in sections 3 and 4, code
            // 1040 takes specimen 10 and the others take 02. A section that matches no branch gets
            // both 09 and 08.
            if (section == "1" || section == "6")
                ids = {"01"};
            else if (section == "3" || section == "4")
                ids = code == "1040" ? QStringList{"10"} : QStringList{"02"};
            else if (section == "2")
                ids = code == "1012" || code == "1013" ? QStringList{"05"}
                      : code == "1059"                 ? QStringList{"07"}
                                                       : QStringList{"04"};
            else if (section == "5")
                ids = code == "1051"   ? QStringList{"01"}
                      : code == "1052" ? QStringList{"04"}
                      : code == "1055" ? QStringList{"08"}
                                       : QStringList{"06"};
            else
                ids = {"09", "08"};
            // These two checks come after the section rule and replace its result, whatever
            // section the exam belongs to. Moved above it, they would be overwritten.
            if (code == "1006" || code == "1007")
                ids = {"03"};
            if (code == "1016" || code == "1017")
                ids = {"02", "03"};
            // One row per specimen, so code 1016 is linked twice, to 02 and to 03.
            for (const auto& id : ids)
                link.add({code, id});
        }
        exam.flush();
        link.flush();
        auto profile = table("Build_File..tbCoLabProfile", "ProfileID,LabExamID");
        // The members are stored as plain exam codes, one row for each pair of profile and exam,
        // without a check that the exam exists.
        for (const auto& p : data::labProfiles)
            for (const char* m : p.members)
                profile.add({s(p.profile), s(m)});
        profile.flush();
    }

    // Creates sixty doctors with ids 101 to 160 and three fee rows each. The ids are remembered
    // because patients() uses them as attending doctors, result readers and the item code of
    // professional fees.
    void doctors() {
        auto t =
            table("Build_File..tbCoDoctor", "DoctorID,LastName,FirstName,MiddleName,Specialization,Status");
        auto bill = table("Build_File..tbCoDoctorBill", "DoctorID,Description,Amount,Status");
        for (int i = 0; i < 60; ++i) {
            const QString id = QString::number(101 + i);
            const bool male = r_.percent(55);
            // Specializations are dealt out in turn, not drawn: with a list of 20, doctors 101,
            // 121 and 141 would share one. This spreads them evenly over the sixty doctors.
            const QString spec =
                s(data::specializations[static_cast<std::size_t>(i) % data::specializations.size()]);
            t.add({id, s(r_.pick(data::lastNames)),
                   s(male ? r_.pick(data::maleFirstNames) : r_.pick(data::femaleFirstNames)),
                   s(r_.pick(data::lastNames)), spec, s("A")});
            doctors_.push_back(id);
            // An exact match on the text. If the data has no such specialization the list stays
            // empty, and patients() then falls back to any doctor for reading electrocardiograms.
            if (spec == "CARDIOLOGY")
                cardiologists_.push_back(id);
            // The fee lies between 1000 and 4000 in steps of 500. Half of it is a whole number, so
            // the integer division for the consultation fee loses nothing: 2500 gives 1250.
            const int fee = 500 * r_.between(2, 8);
            bill.add({id, s("PROFESSIONAL FEE"), fee, 1});
            bill.add({id, s("CONSULTATION FEE"), fee / 2, 1});
            bill.add({id, s("READING FEE"), 300 * r_.between(1, 4), 1});
        }
        t.flush();
        bill.flush();
    }

    // Creates one hundred rooms on five floors and sixteen intensive care rooms, and remembers
    // each one for the admissions.
    void rooms() {
        auto t = table("Build_File..TbCoRoom", "RoomID,StationID,RoomClassID,Description,RoomRate");
        // Daily rate by class index, in the order A to J; it is separate from the price factor in
        // kClassFactor.
        const int dailyRate[10] = {800, 1100, 1500, 2200, 2800, 600, 1000, 3500, 4800, 6500};
        // Writes the room and records it in three places: the room list, the station lookup, and
        // one of two index lists. Indexes are kept instead of pointers because rooms_ grows with
        // each call, and growth may move its elements. The station name alone decides between the
        // intensive care list and the ward list, so a new intensive care station must be added to
        // the test.
        auto add = [&](const QString& id, const QString& station, int cls, const QString& desc) {
            t.add({id, station, QString(QChar(kClasses[cls])), desc, dailyRate[cls]});
            rooms_.push_back({id, station, cls});
            stationOfRoom_[id] = station;
            if (station == "ICU" || station == "NUR" || station == "PICU")
                icuRooms_.push_back(rooms_.size() - 1);
            else
                wardRooms_.push_back(rooms_.size() - 1);
        };
        // Floors 2 to 6: wards, semi-private and private rooms in classes A-I.
        const int floorClass[5][3] = {{0, 1, 5}, {1, 2, 6}, {2, 3, 4}, {3, 4, 7}, {4, 7, 8}};
        const char* stations[5] = {"2N", "3N", "4N", "5N", "6N"};
        for (int f = 0; f < 5; ++f) {
            for (int n = 1; n <= 20; ++n) {
                // Each floor has three classes: rooms 1 to 6 take the first, 7 to 14 the second
                // and 15 to 20 the third. For f = 1 and n = 5 this gives class index 1, so room
                // 305 in station 3N is a class B ward at 1100 a day.
                const int cls = floorClass[f][n <= 6 ? 0 : n <= 14 ? 1 : 2];
                const QString desc = cls <= 1 ? s("WARD") : cls <= 3 ? s("SEMI-PRIVATE") : s("PRIVATE");
                add(QStringLiteral("%1%2").arg(f + 2).arg(n, 2, 10, QLatin1Char('0')), s(stations[f]), cls,
                    desc);
            }
        }
        // Class index 9 is J, the highest factor and daily rate. All sixteen intensive care rooms
        // use it.
        for (int n = 1; n <= 8; ++n)
            add(QStringLiteral("ICU-%1").arg(n), s("ICU"), 9, s("INTENSIVE CARE UNIT"));
        for (int n = 1; n <= 4; ++n)
            add(QStringLiteral("PICU-%1").arg(n), s("PICU"), 9, s("PEDIATRIC ICU"));
        // The rooms are numbered NICU but belong to station NUR, and that station name is what
        // puts them on the intensive care list.
        for (int n = 1; n <= 4; ++n)
            add(QStringLiteral("NICU-%1").arg(n), s("NUR"), 9, s("NEONATAL ICU"));
        t.flush();
    }

    // Writes the company accounts and, for some of them, agreed prices for single items.
    void companies() {
        auto t =
            table("Build_File..tbCoCompany", "AccountNum,Company,Class,MarkupIn,MarkupOut,IsHMO,CanAddItems");
        auto rate = table("Build_File..tbCoCompanyRate", "AccountNum,RevenueID,ItemID,RateA");
        for (const auto& co : data::companies) {
            t.add(
                {s(co.account), s(co.name), s(co.cls), co.markupIn, co.markupOut, s(co.hmo), co.canAddItems});
            // Recorded before the test below, so that companies without agreed prices can still be
            // drawn as payers.
            accounts_.push_back(s(co.account));
            if (!co.canAddItems)
                continue;
            // About three in ten items get an agreed price, at 85 percent of the class A price
            // rounded to 5; an item of 500 is agreed at 425. Items without a row have no special
            // price for this company.
            for (const auto& it : data::items)
                if (r_.percent(30))
                    rate.add({s(co.account), s(it.revenue), s(it.code), roundTo5(it.price * 0.85)});
        }
        t.flush();
        rate.flush();
        auto cls = table("Build_File..tbCoBusinessClass", "Code,Description");
        cls.add({s("HMO"), s("HEALTH MAINTENANCE ORGANIZATION")});
        cls.add({s("CORP"), s("CORPORATE ACCOUNT")});
        cls.add({s("GOV"), s("GOVERNMENT ACCOUNT")});
        cls.add({s("IND"), s("INDIVIDUAL")});
        cls.flush();
    }

    void places() {
        auto t = table("Build_File..tbCoAddress", "Zipcode,Town,Province");
        for (const auto& p : data::places)
            t.add({s(p.zipcode), s(p.town), s(p.province)});
        t.flush();
        // These four codes are the ones patients() gives to the civil status of a patient.
        auto cs = table("Build_File..tbCoCivilStatus", "CivilStatusID,CivilStatus");
        cs.add({s("S"), s("SINGLE")});
        cs.add({s("M"), s("MARRIED")});
        cs.add({s("W"), s("WIDOWED")});
        cs.add({s("X"), s("SEPARATED")});
        cs.flush();
    }

    // Writes each package with its items and a total. The ids are remembered so that patients()
    // can put some visits on a package.
    void packages() {
        // Finds an item by its code alone, without the department. If two items shared a code, the
        // later one would win.
        std::map<QString, const data::Item*> byCode;
        for (const auto& it : data::items)
            byCode[s(it.code)] = &it;
        auto exec = table("Build_File..tbExecPackageCode", "PackageID,Description");
        auto adm = table("Build_File..tbCoADmPackage", "PackageID,Package,Gross,PackageType");
        // This local name hides the method items() within the function, which is why the item list
        // is always reached as data::items.
        auto items = table(
            "Build_File..tbCoADmPackageItem",
            "PackageID,ItemID,RevenueID,Description,Quantity,Amount,LocationID,Mark,SpecimenID,LabSectionID");
        for (const auto& p : data::packages) {
            double gross = 0;
            for (const char* code : p.itemCodes) {
                // A package that names an unknown item code makes at() throw, which stops the
                // whole build before the commit.
                const data::Item* it = byCode.at(s(code));
                const bool lab = QLatin1String(it->revenue) == QLatin1String("LB");
                // Each line is discounted by a tenth and rounded before it is added, so the gross
                // equals the sum of the stored amounts. Items of 500 and 333 give 450 and 300, a
                // gross of 750; rounding only the sum of 749.7 could differ in other cases.
                gross += roundTo5(it->price * 0.9);
                items.add({s(p.id), s(code), s(it->revenue), s(it->description), 1, roundTo5(it->price * 0.9),
                           s(""), s("1"), lab ? db::Value(s("02")) : db::Value(s("")),
                           lab ? db::Value(s(it->extra)) : db::Value(s(""))});
            }
            exec.add({s(p.id), s(p.name)});
            adm.add({s(p.id), s(p.name), gross, 18});
            packageIds_.push_back(s(p.id));
        }
        exec.flush();
        adm.flush();
        items.flush();
    }

    // Writes the price, stock and classification rows for drugs and supplies. patients() takes its
    // stock lines from the same list and repeats the price rule and the two locations used here.
    void medicines() {
        auto master = table("Inventory..tbInvMaster", "ItemID,DrugName,GenericName,RevenueID,UnitOfMeasure,"
                                                      "SellingPriceIn,SellingPriceOut,IsPNF,Status");
        auto stock = table("Inventory..tbinvent", "ItemID,LocationID,OnHand");
        auto hemo = table("Hemodialysis..tbHemoClassification", "ItemID,ClassificationType");
        for (const auto& m : data::medicines) {
            const bool drug = QLatin1String(m.revenue) == QLatin1String("PH");
            // The in-patient price is 15 percent above the out-patient price, rounded to two
            // decimals: 10.50 gives 1207.5, rounded to 1208, so 12.08. patients() uses the same
            // formula, and the two must change together or charges stop matching this table. Only
            // drugs can get the IsPNF mark, and for supplies no random draw is made.
            master.add({s(m.code), s(m.name), s(m.generic), s(m.revenue), s(m.unit),
                        std::round(m.priceOut * 115.0) / 100.0, m.priceOut, drug && r_.percent(75) ? 1 : 0,
                        s("A")});
            // About one item in twelve has nothing on hand, so the out-of-stock case is present in
            // the demo.
            const int onHand = r_.percent(8) ? 0 : r_.between(20, 2000);
            // Drugs belong to location 20 and other supplies to 21, the same split the stock card
            // lines use.
            stock.add({s(m.code), s(drug ? "20" : "21"), onHand});
            // IV fluids and the commonest supplies are kept in both locations.
            const QString generic = s(m.generic);
            // The second row goes to the opposite location with its own, smaller quantity, so
            // these items appear twice in the stock table.
            if (generic.startsWith("DEXTROSE") || generic.startsWith("SODIUM CHLORIDE") ||
                generic == "SYRINGE" || generic == "IV CANNULA")
                stock.add({s(m.code), s(drug ? "21" : "20"), r_.between(10, 300)});
            if (generic == "EPOETIN ALFA" || generic == "IRON SUCROSE" || generic == "HEPARIN SODIUM")
                hemo.add({s(m.code), s("1")});
        }
        master.flush();
        stock.flush();
        hemo.flush();
        auto classes = table("Inventory..tbInvGeneric", "GenericName,ClassificationName");
        for (const auto& g : data::genericClasses)
            classes.add({s(g.generic), s(g.classification)});
        classes.flush();
    }

    // Covers last year, this year and next year, so with a day in 2024 the rows run from 2023 to
    // 2025. Each holiday has a fixed month and day that must exist in all three years; 29 February
    // would leave the date part empty in a common year.
    void holidays() {
        auto t = table("Build_File..tbCoHoliday", "HolidayDate,HolidayName,HolidayGreeting");
        for (int year = o_.today.year() - 1; year <= o_.today.year() + 1; ++year)
            for (const auto& h : data::holidays)
                t.add({dateOnly(QDate(year, h.month, h.day)), s(h.name), s(h.greeting)});
        t.flush();
    }

    // --- Users, rights, access --------------------------------------------------------------
    QString hashPassword(const char* password) const {
        // The buffer size set by libsodium includes the closing zero. The text produced carries
        // the salt and the cost settings together with the hash, so one column is enough to verify
        // a password later. The salt is random, so two users with the same password get different
        // texts, and the column differs between two builds with the same seed.
        char out[crypto_pwhash_STRBYTES];
        // The two limits set the time and memory spent on each password and come from the options,
        // so a caller can make the build faster or slower. A non-zero result usually means that
        // the memory could not be obtained. sodium_init() must have run before, which generate()
        // sees to.
        if (crypto_pwhash_str(out, password, std::strlen(password), o_.passwordOpsLimit,
                              o_.passwordMemLimit) != 0)
            throw std::runtime_error("demo: password hashing ran out of memory");
        return QString::fromLatin1(out);
    }

    // Writes the sign-in accounts with their rights, the ward nurses, the menu catalogue and the
    // audiometrists. It also records which user may charge which department, because patients()
    // picks the user of each charge slip from that.
    void users() {
        auto dept = table("Password..tbpassworddepartment", "DepartmentID,Department");
        const char* departments[][2] = {{"00", "ADMINISTRATION"},  {"GC", "GENERIC CHARGING"},
                                        {"18", "MEDICAL RECORDS"}, {"20", "INFORMATION TECHNOLOGY"},
                                        {"NS", "NURSING SERVICE"}, {"LB", "LABORATORY"},
                                        {"PH", "PHARMACY"},        {"HS", "HEART STATION"}};
        for (const auto& d : departments)
            dept.add({s(d[0]), s(d[1])});
        dept.flush();

        auto master = table("Password..tbPasswordMaster",
                            "EmployeeID,PasswordHash,FailedLogins,LastFailedLogin,Status");
        auto main =
            table("Password..tbPasswordMain",
                  "EmployeeID,DepartmentID,LastName,FirstName,MiddleName,Right_Code1,Right_Code2,Position");
        auto fesk = table("Password..tbPasswordFesk", "EmployeeID,Department,UserRights");
        auto module =
            table("Password..tbPasswordModuleAccess", "EmployeeID,ModuleID,AccessCode,CanChangeSettings");
        auto menu = table("Clinical_Area..tbGenericUserSetting", "employeeid,menuid,Status");
        auto access =
            table("Clinical_Area..tbGenericAccess", "UserID,RevenueID,RevenueName,RevTransSetting,Status");
        auto medtech = table("Clinical_Area..tbGenericMedTech", "Userid,isActive");
        // Gives the full name for a department code, since the access rows store the name beside
        // the code.
        std::map<QString, QString> departmentName;
        for (const auto& d : data::departments)
            departmentName[s(d.code)] = s(d.name);

        // The index u ties a user to the same position in kMenuRights, kCanChangeSettings and
        // kAccess.
        for (int u = 0; u < kUserCount; ++u) {
            const DemoUser& user = kUsers[u];
            const QString id = s(user.employeeId);
            master.add({id, hashPassword(user.password), 0, db::Value(), s("A")});
            main.add({id, s("GC"), s(user.lastName), s(user.firstName), s(user.middleName), s("U1"), s(""),
                      s(user.position)});
            // The first user is entered a second time, under department 00 with other right codes.
            // This id therefore has two rows in this table, while the others have one.
            if (u == 0)
                main.add({id, s("00"), s(user.lastName), s(user.firstName), s(user.middleName), s("A1"),
                          s("A2"), s(user.position)});
            fesk.add({id, s("GENERIC CHARGING"), s("U1")});
            // Unlike the password, which is hashed one way, the access code is encrypted with the
            // key and start value from the options. Whoever reads the column needs the same two
            // values.
            const QString code = modEncryption::EncryptDecrypt(s("E"), o_.accessCodeKey, s(user.accessCode),
                                                               o_.accessCodeStartValue)
                                     .trimmed();
            module.add({id, s("GC"), code, kCanChangeSettings[u]});
            // The position in the string plus one is the menu id. For user 1002 the text
            // 1x01000000 allows menus 1 and 4, refuses 3 and 5 to 10, and writes no row for menu
            // 2. Each string must have ten characters.
            for (int m = 0; m < 10; ++m) {
                const char r = kMenuRights[u][m];
                if (r != 'x')
                    menu.add({id, QString::number(m + 1), r == '1' ? 1 : 0});
            }
            // An entry is read by fixed positions: two characters for the department, a colon,
            // then the letter at index 3. The entries must be parted by exactly one space, because
            // a second one would produce an empty entry with no character to read.
            for (const QString& entry : s(kAccess[u]).split(QLatin1Char(' '))) {
                const QString rev = entry.left(2);
                const QChar letter = entry.at(3);
                // The letter's case carries the status: NE:d is stored as setting D with status 0,
                // NE:D as D with status 1. The lookup of the name throws if the code is not a
                // known department.
                access.add(
                    {id, rev, departmentName.at(rev), QString(letter.toUpper()), letter.isUpper() ? 1 : 0});
                // A user counts as able to charge a department only with an active entry whose
                // letter is not N. PA:N is stored as active but gives no right to charge here.
                if (letter.isUpper() && letter != QLatin1Char('N'))
                    userRevenues_[id].push_back(rev);
            }
            // Positions 2, 4, 6 and 7 are users 1003, 1005, 1007 and 1008.
            if (u == 2 || u == 4 || u == 6 || u == 7)
                medtech.add({id, s("1")});
        }
        // Ward nurses who send requests; they work in other modules and do not sign in here.
        for (int n = 0; n < 12; ++n) {
            const QString id = QString::number(2001 + n);
            // The password hash is null, so the account has a name and a department but no
            // password.
            master.add({id, db::Value(), 0, db::Value(), s("A")});
            main.add({id, s("NS"), s(r_.pick(data::lastNames)), s(r_.pick(data::femaleFirstNames)),
                      s(r_.pick(data::lastNames)), s("U1"), s(""), s("STAFF NURSE")});
            fesk.add({id, s("NURSING SERVICE"), s("U1")});
            // Remembered because patients() picks the sender of each ward request and the author
            // of each discharge notice from these ids.
            nurses_.push_back(id);
        }
        for (auto* t : {&master, &main, &fesk, &module, &menu, &access, &medtech})
            t->flush();

        // Describes the menus that the user rights refer to by id. Entries 11 and 12 have no
        // rights rows, since the rights above cover only ids 1 to 10.
        auto catalogue = table("Clinical_Area..tbGenericUserMenu", "MenuID,Description,Kind,MenuGroup");
        const char* rights[][4] = {
            {"1", "FILE MENU", "A", "1"},           {"8", "ASSESSMENT MENU", "A", "1"},
            {"9", "RESULTS MENU", "A", "1"},        {"3", "CASH ASSESSMENT", "A", "2"},
            {"4", "POST CHARGE", "A", "2"},         {"5", "USER RIGHTS", "A", "2"},
            {"6", "MODULE SETTING", "A", "2"},      {"2", "RECEIVABLES", "A", "2"},
            {"7", "PATIENT LIST", "A", "2"},        {"10", "DAILY INCOME REPORT", "B", "2"},
            {"11", "AUDIT TRAIL REPORT", "B", "2"}, {"12", "PRICE LIST", "B", "2"},
        };
        for (const auto& r : rights)
            catalogue.add({s(r[0]), s(r[1]), s(r[2]), s(r[3])});
        catalogue.flush();

        auto staff = table("Clinical_Area..tbgenericaudiometrist", "AudioMetristID,StaffName");
        for (int i = 0; i < 5; ++i) {
            const QString name = s(r_.pick(data::lastNames)) + ", " + s(r_.pick(data::femaleFirstNames));
            staff.add({QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')), name});
            // The id is built in the same way as in the row just added, A01 to A05, so the results
            // refer to staff that exist in the table.
            audiometrists_.push_back(QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        staff.flush();
    }

    // Writes three report formats for each department of kind Template and remembers their ids by
    // department. writeResult in patients() chooses among these ids, so each such department needs
    // at least one.
    void templates() {
        auto t = table("Clinical_Area..tbGenericResultFormats",
                       "FormatID,Interpretation,Description,RevenueID,ExamID,Status");
        int next = 2;
        // Departments come in code order, so AU gets formats 2 to 4, EC 5 to 7 and EY 8 to 10. Ear
        // care, EMG and EEG are passed over because their results have tables of their own.
        for (const auto& [rev, kind] : kResultDepartments) {
            if (kind != ResultKind::Template)
                continue;
            const char* titles[] = {"STANDARD REPORT", "NORMAL FINDINGS", "DETAILED REPORT"};
            for (const char* title : titles) {
                // The body is rich text, and the doubled backslashes are single ones in the stored
                // value. Both markers are filled by one arg() call, so a percent sign in the first
                // value could not be taken for the second marker.
                const QString body =
                    QStringLiteral(
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b %1 - %2}\\par\\par "
                        "FINDINGS:\\par ______________________________\\par\\par IMPRESSION:\\par "
                        "______________________________\\par}")
                        .arg(rev, s(title));
                t.add({next, body, rev + " " + s(title), rev, db::Value(), db::Value()});
                formats_[rev].push_back(next);
                ++next;
            }
        }
        t.flush();
        // Exams with a template of their own.
        auto assigned =
            table("Clinical_Area..tbGenericAssignedFormats", "ExamID,FormatID,Status,RevenueID,UserID");
        // Up to two exams of each department are tied to its first format. The counter n only
        // moves when the department matches, because the left side of the condition is tested
        // first. front() is valid since templates() creates a list only by adding an id to it.
        for (const auto& [rev, ids] : formats_) {
            int n = 0;
            for (const auto& it : data::items)
                if (s(it.revenue) == rev && n++ < 2)
                    assigned.add({s(it.code), ids.front(), 1, rev, s("1001")});
        }
        assigned.flush();
    }

    // --- Patients and everything that happens to them ---------------------------------------
    void patients();
    void counters();

    // Uses find() because the method is const and an unknown room must not be added to the map.
    // Such a room gives an empty station.
    QString stationOf(const QString& room) const {
        const auto it = stationOfRoom_.find(room);
        return it == stationOfRoom_.end() ? QString() : it->second;
    }

    // Held by reference, so the connection must outlive the generator.
    db::Connection& c_;
    Options o_;
    Random r_;
    // The demo hospital's present moment, set once from the options and used in place of the real
    // clock.
    QDateTime now_;
    Summary summary_;
    std::vector<QString> doctors_, cardiologists_, accounts_, packageIds_, nurses_, audiometrists_;
    std::vector<Room> rooms_;
    // Positions in rooms_, split so that an admission can choose the kind of room first and the
    // room after that.
    std::vector<std::size_t> icuRooms_, wardRooms_;
    // Departments each sign-in user may charge; patients() turns it round to find the users for a
    // department.
    std::map<QString, std::vector<QString>> userRevenues_;
    std::map<QString, std::vector<int>> formats_;
    std::map<QString, QString> stationOfRoom_;
    // Next request number for each department that keeps its own series. Reading a code that is
    // not yet there would create it with 0, so the constructor sets the ones in use to 1.
    std::map<QString, long long> deptRequestNo_;
    // This counter and the ones below hold the next unused number, not the last one used.
    long long nextSlip_ = 1;
    long long nextResult_ = 1;
    long long nextRequest_ = 1;
    long long nextAssessment_ = 1;
    long long nextEcg_ = 1;
    long long nextCreditMemo_ = 1;
};

// Both billing tables use this one layout, so patients() can choose a table by reference and write
// the same seventeen values to either.
const char* const kBillColumns =
    "HospNum,IDNum,ItemID,Amount,Quantity,TransDate,RevenueID,RecordStatus,UserID,Description,PatientType,"
    "DRCR,RoomID,DoctorID,RefNum,RequestNum,CMCode";

// How often each department appears on a slip.
const std::pair<const char*, int> kSlipDepartments[] = {
    {"LB", 28}, {"PH", 22}, {"CS", 14}, {"XR", 9}, {"US", 5}, {"HS", 4}, {"PT", 3},
    {"CT", 2},  {"PA", 2},  {"HC", 1},  {"EC", 1}, {"EY", 1}, {"WC", 1}, {"MG", 1},
    {"EG", 1},  {"AU", 1},  {"NE", 1},  {"MD", 2}, {"RR", 1},
};

// What the ward asks for.
const char* const kRequestDepartments[] = {"LB", "LB", "LB", "XR", "US", "HS", "PT",
                                           "PA", "HC", "EC", "EY", "NE", "PH", "CS"};

// Four entries, the same number that patients() passes when it draws one; a change in length must
// be made there as well.
const char* const kRhythms[] = {"NORMAL SINUS RHYTHM", "SINUS TACHYCARDIA", "SINUS BRADYCARDIA",
                                "ATRIAL FIBRILLATION"};
const char* const kEcgReadings[] = {"NORMAL ECG", "LEFT VENTRICULAR HYPERTROPHY",
                                    "NONSPECIFIC ST-T WAVE CHANGES", "LEFT AXIS DEVIATION",
                                    "INCOMPLETE RIGHT BUNDLE BRANCH BLOCK"};

// Creates the patients and follows each one through admissions, visits, charge slips, requests and
// results. All tables stay open for the whole run, so one patient's rows go to many of them in
// turn. The encounters are collected first and then handled by a single loop, which keeps
// in-patients and out-patients on the same path where they do not differ.
void Generator::patients() {
    // Items by department, and the users who may charge each department.
    std::map<QString, std::vector<const data::Item*>> itemsOf;
    for (const auto& it : data::items)
        itemsOf[s(it.revenue)].push_back(&it);
    std::map<QString, std::vector<const data::Medicine*>> stockOf;
    for (const auto& m : data::medicines)
        stockOf[s(m.revenue)].push_back(&m);
    // Turns the users' departments round into the users of each department. An administrator with
    // access to all departments ends up in every list.
    std::map<QString, std::vector<QString>> chargers;
    for (const auto& [user, revenues] : userRevenues_)
        for (const auto& rev : revenues)
            chargers[rev].push_back(user);
    // The weights add up to 100 at present, so each reads as a percentage, but the draw uses the
    // computed total and stays correct if they change.
    int slipWeight = 0;
    for (const auto& d : kSlipDepartments)
        slipWeight += d.second;

    auto master = table("Patient_Data..tbMaster", "HospNum,LastName,FirstName,MiddleName,BirthDate,Sex,Age,"
                                                  "CivilStatus,HouseStreet,Barangay,Zipcode,SeniorCitizenID");
    auto admissions =
        table("Patient_Data..tbPatient",
              "IdNum,HospNum,RoomID,AccountNum,AdmDate,DcrDate,BillingDate,AttendingDr1,LateCharges");
    auto visits =
        table("Patient_Data..tbOutPatient",
              "IdNum,HospNum,ERNum,AccountNum,AdmDate,DcrDate,BillingDate,DoctorID1,LateCharges,PackageID");
    auto details = table("Patient_Data..tbPatient2",
                         "IdNum,PatientsMed,transplantID,dialysisID,PackageId,VIP,isSpecial,PHICMember");
    auto dailyBill = table("Billing..tbBillDailyBill", kBillColumns);
    auto opdBill = table("Billing..tbBillOPDailyOut", kBillColumns);
    auto stockCard =
        table("Inventory..tbInvStockCard", "HospNum,IDNum,ItemID,TransDate,RefNum,Quantity,Amount,UserID,"
                                           "DosageID,LocationID,RoomID,RevenueID,PatientType,DiscountRate");
    auto generic = table("Clinical_Area..tbGenericMaster",
                         "HospNum,IdNum,TransDate,RevenueID,ItemID,Quantity,RefNum,Amount,UserID,RoomID,"
                         "DoctorID,PatientType,RequestNum,ResultID,RecordStatus");
    auto templateResults = table("Clinical_Area..tbGenericResults",
                                 "HospNum,Idnum,ResultID,Refnum,RevenueID,ExamID,VerifiedDate,Result,"
                                 "ReadersID,UserID,FormatId,Resultrtf,CaseNum");
    auto earResults = table("Clinical_Area..tbGenericOAEResults",
                            "ResultID,RefNum,HospNum,IDNum,ItemID,ReadersID,AudiometristID,FirstRightEar,"
                            "SecondRightEar,FirstLeftEar,SecondLeftEar,Comments,VerifiedDate");
    auto emgResults = table("Clinical_Area..tbGenericEMGResults",
                            "ResultID,RefNum,HospNum,IDNum,ItemID,ReadersID,AudiometristID,Findings1,"
                            "Findings2,Findings3,Findings4,Interpretation,ReportDate");
    auto eegResults = table(
        "Clinical_Area..tbGenericEEGResults",
        "ResultID,RefNum,HospNum,IDNum,ItemID,ReadersID,AudiometristID,Findings,Interpretation,ReportDate");
    auto deptRequests = table("Clinical_Area..tbGenericDeptRequest",
                              "RevenueID,RequestNum,HospNum,IDNum,ItemID,Quantity,Amount,DoctorID,"
                              "PatientType,ChargeSlip,UserID,Stat,TransDate,RecordStatus");
    auto radioRequests =
        table("Radiology..tbRadioRequest", "ExamType,RevenueID,PatientType,HospNum,IDNum,ItemID,Quantity,"
                                           "Amount,DoctorID,UserID,ChargeSlip,RoomID,TransDate,RecordStatus");
    auto labMaster = table(
        "Laboratory..tbLabMaster",
        "HospNum,IDNum,ItemID,Amount,UserID,PatientType,RoomID,DoctorID,Stat,ChargeSlip,Quantity,TransDate");
    auto remarks = table("Clinical_Area..tbGenericChargeRemarks", "IDNum,ChargeSlip,Remarks,TransDate");
    auto trail = table("Clinical_Area..tbGenericAuditTrail", "DepartmentID,UserID,remarks,TransDate");
    auto communication = table("STATION..tbNurseCommunicationFile",
                               "RequestNum,IDNum,HospNum,RevenueID,ItemID,Description,Quantity,Amount,"
                               "RequestDate,RecordStatus,UserID,StationID,PatientType,DoctorID,ReferenceNum,"
                               "RequestingDept,Stat,ProcessDate,RevokedBy,RevokeDate");
    auto logbook = table("STATION..TbNurseLogbook",
                         "RequestNum,HospNum,idnum,PatientType,itemid,Amount,Quantity,Dosage,SectionID,"
                         "RequestDate,RevenueID,DoctorID,UserID,Remarks,Description,RequestingDept,Stat,Mark,"
                         "SpecimenID,TransplantID,DialysisID,MorningPickUp,RequestDoctorName,PortableMachine,"
                         "Reason,Spare1,Spare2,recordstatus,ReferenceNum,ProcessDate,ResultDate,ProcessBy");
    auto notices =
        table("STATION..TBNURSEDISCHARGENOTICE",
              "IDNUM,HospNum,RoomID,NoticeDate,OrderedDate,DischargeNurse,Remarks,UserID,RECORDSTATUS");
    auto clearances =
        table("STATION..tbNurseDepartmentClearance", "IDNum,RevenueID,ClearDate,ClearRemarks,UserID");
    auto ecgMaster = table(
        "tbECGMaster", "RequestNum,HospNum,IdNum,RefNum,ResultStatus,ItemID,TransDate,PatientType,DoctorID");
    auto ecgLog = table("tbECGLogBook", "RequestNum,HospNum,IdNum,ItemID,TransDate,resultdate,PatientType,"
                                        "UserID,DoctorID,LogStatus,CardioID");
    auto ecgReadings = table(
        "tbHrtECG", "RequestNum,atrial,ventric,pwave,pr_inter,qrs,st_seg,twave,qt_inter,interpret,Rhythm,BP,"
                    "ResidentID,ExamTime,WT,QT,axis,TransitionalZone,Position,resultdate,diagnosis,CardioID");
    auto holter = table("tbECGHolterReport", "RequestNum,Height,Weight,BP,FinalReport,ExamTime");
    auto creditMemos = table(
        "Billing..tbCMAdvise",
        "CMNum,ORNumber,PatientName,RevenueID,ItemID,UnitPrice,Quantity,Amount,UserID,TransDate,Status");
    auto assessments = table(
        "Billing..tbCashAssessment",
        "RefNum,HospNum,IdNum,PatientName,RevenueID,ItemID,Quantity,Amount,DepartmentID,UserID,TransDate,"
        "requestdocid,DoctorName,SpecimenID,PackageID,ORNumber,RecordStatus,GCResultID,RevokedBy,RevokeDate");

    // Only slips from the last thirty days leave an entry in the audit trail.
    const QDateTime recent = now_.addDays(-30);
    const std::vector<int> surnames = Random::surnameWeights(data::lastNames.size());
    // Each kind of number has its own series across all patients: admissions, visits, emergency
    // numbers and official receipts.
    long long admissionNo = 0, visitNo = 0, erNo = 0, orNo = 0;

    auto doctorName = [&](const QString&) { return s("DR. ") + s(r_.pick(data::lastNames)); };

    // A written result for a charged exam: the detail of its kind, dated after the charge.
    auto writeResult = [&](const QString& rev, const QString& item, const QString& ref, const Encounter& e,
                           const QDateTime& charged, const QString& user) -> long long {
        // One series serves all four kinds of result, although they go to different tables, so the
        // id returned and stored in the generic master row is unique among them.
        const long long id = nextResult_++;
        // Between one hour and one day after the charge. The callers ask for a result only when
        // the charge is more than a day old, which keeps this date in the past.
        const QString when = ts(charged.addSecs(r_.between(3600, 86400)));
        const QString reader = r_.pick(doctors_);
        const QString staff = r_.pick(audiometrists_);
        // The lookup throws for a department without results, so callers test for membership
        // first.
        switch (kResultDepartments.at(rev)) {
        case ResultKind::EarCare: {
            // One draw sets both the first right and second left reading and the comment, so the
            // figures and the text agree.
            const bool pass = r_.percent(85);
            earResults.add({id, ref, e.hospNum, e.idNum, item, reader, staff, pass ? 1 : 0, 1, 1,
                            pass ? 1 : 0,
                            pass ? s("PASSED BOTH EARS.") : s("REFER: REPEAT TEST AFTER 4 WEEKS."), when});
            break;
        }
        case ResultKind::Emg:
            emgResults.add({id, ref, e.hospNum, e.idNum, item, reader, staff,
                            s("NORMAL SENSORY NERVE ACTION POTENTIALS."),
                            s("NORMAL COMPOUND MUSCLE ACTION POTENTIALS."),
                            s("NO SPONTANEOUS ACTIVITY AT REST."), s("NORMAL RECRUITMENT PATTERN."),
                            r_.percent(70) ? s("NORMAL STUDY.")
                                           : s("FINDINGS CONSISTENT WITH MILD CARPAL TUNNEL SYNDROME."),
                            when});
            break;
        case ResultKind::Eeg:
            eegResults.add({id, ref, e.hospNum, e.idNum, item, reader, staff,
                            s("POSTERIOR DOMINANT RHYTHM OF 9-10 HZ, REACTIVE TO EYE OPENING."),
                            r_.percent(80) ? s("NORMAL AWAKE EEG.")
                                           : s("ABNORMAL EEG: INTERMITTENT LEFT TEMPORAL SLOWING."),
                            when});
            break;
        case ResultKind::Template: {
            // The list was filled by templates(); without that step the lookup would throw.
            const auto& formats = formats_.at(rev);
            const int format = formats[r_.index(formats.size())];
            const QString rtf =
                QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 FINDINGS:\\par "
                               "%1\\par\\par IMPRESSION:\\par %2\\par}")
                    .arg(r_.percent(75) ? s("Within normal limits.")
                                        : s("See remarks; clinical correlation is suggested."),
                         r_.percent(75) ? s("NORMAL STUDY.") : s("ABNORMAL FINDINGS AS DESCRIBED."));
            // In this table the result id is stored as text, while the other three take the
            // number. The case number joins department and id, for example US-57.
            templateResults.add({e.hospNum, e.idNum, QString::number(id), ref, rev, item, when, db::Value(),
                                 reader, user, format, rtf, QStringLiteral("%1-%2").arg(rev).arg(id)});
            break;
        }
        }
        return id;
    };

    // Each turn makes one patient with everything that belongs to them. Hospital numbers run on
    // from 10000001 without gaps.
    for (int p = 0; p < o_.patients; ++p) {
        const QString hospNum = QString::number(10000001 + p);
        const bool male = r_.percent(48);
        const QString last = s(data::lastNames[r_.weighted(surnames)]);
        const QString first = s(male ? r_.pick(data::maleFirstNames) : r_.pick(data::femaleFirstNames));
        const QString middle = s(data::lastNames[r_.weighted(surnames)]);
        const int age = r_.percent(15) ? r_.between(0, 12) : r_.between(13, 92);
        // Going back the full years and then up to 364 days keeps the age in completed years
        // exact. For age 30 on 15 June 2024 the earliest birth date is 16 June 1993, one day short
        // of turning 31.
        const QDate birth = o_.today.addYears(-age).addDays(-r_.between(0, 364));
        const auto& place = r_.pick(data::places);
        // The tests run from top to bottom, and each draw applies only to those left over. Under
        // 20 is single. From 20 to 70 about 60 percent are married, 38 percent single and 2
        // percent separated. Over 70, four in ten are widowed before the same split applies to the
        // rest.
        const QString civil = age < 20                     ? s("S")
                              : age > 70 && r_.percent(40) ? s("W")
                              : r_.percent(60)             ? s("M")
                              : r_.percent(95)             ? s("S")
                                                           : s("X");
        master.add(
            {hospNum, last, first, middle, dateOnly(birth), s(male ? "M" : "F"), QString::number(age), civil,
             QStringLiteral("%1 %2").arg(r_.between(1, 999)).arg(s(r_.pick(data::streets))),
             s(r_.pick(data::barangays)), s(place.zipcode),
             age >= 60 ? db::Value(QStringLiteral("SC-%1").arg(r_.between(100000, 999999))) : db::Value()});
        ++summary_.patients;
        const QString patientName = last + ", " + first + " " + middle;

        std::vector<Encounter> encounters;
        // A quarter of the patients were admitted, and a quarter of those twice, which is about 6
        // percent of all.
        const int nAdmissions = r_.percent(25) ? (r_.percent(25) ? 2 : 1) : 0;
        // A patient without an admission gets at least one visit, so nobody is left without an
        // encounter.
        const int nVisits = nAdmissions == 0 ? r_.between(1, 2) : r_.between(0, 1);
        for (int a = 0; a < nAdmissions; ++a) {
            Encounter e;
            e.idNum = QString::number(100001 + admissionNo++);
            e.hospNum = hospNum;
            e.inPatient = true;
            // Only the last admission can still be open, so a patient is in the hospital at most
            // once.
            e.current = a == nAdmissions - 1 && r_.percent(15);
            // A closed stay starts at least 12 days ago and lasts at most 10, so its discharge
            // falls no later than two days before today. An open one began within the last 10
            // days.
            e.admitted = e.current ? daysAgo(r_.between(0, 10), 0, 23) : daysAgo(r_.between(12, 730), 0, 23);
            if (!e.current)
                e.discharged = QDateTime(e.admitted.date().addDays(r_.between(1, 10)),
                                         QTime(r_.between(9, 17), r_.between(0, 59)), Qt::UTC);
            // One admission in ten goes to an intensive care room. The index lists give positions
            // in rooms_, hence the double lookup.
            const auto& room = rooms_[r_.percent(10) ? icuRooms_[r_.index(icuRooms_.size())]
                                                     : wardRooms_[r_.index(wardRooms_.size())]];
            e.room = room.id;
            e.cls = room.cls;
            // About a third are covered by a company. Of the rest, 8 percent are charged to their
            // own hospital number, and the others have no account.
            e.account = r_.percent(35) ? r_.pick(accounts_) : r_.percent(8) ? hospNum : s("");
            e.doctor = r_.pick(doctors_);
            encounters.push_back(e);
            // Discharge and billing dates are null while the patient is still in, and billing
            // closes one hour before discharge. Late charges are possible only after a discharge.
            admissions.add({e.idNum, hospNum, e.room, e.account, ts(e.admitted),
                            e.current ? db::Value() : db::Value(ts(e.discharged)),
                            e.current ? db::Value() : db::Value(ts(e.discharged.addSecs(-3600))), e.doctor,
                            s(!e.current && r_.percent(3) ? "1" : "0")});
            ++summary_.admissions;
        }
        for (int v = 0; v < nVisits; ++v) {
            Encounter e;
            // The visit number may equal an admission number; the letter B at the end keeps the
            // two apart, as with 100001 and 100001B.
            e.idNum = QStringLiteral("%1B").arg(100001 + visitNo++);
            e.hospNum = hospNum;
            e.inPatient = false;
            // One visit in twenty is today's and still open. The others lie at least a day back,
            // so their end, one to five hours after arrival, is also in the past.
            const int days = r_.percent(5) ? 0 : r_.between(1, 730);
            e.current = days == 0;
            e.admitted = daysAgo(days, 7, 16);
            if (!e.current)
                e.discharged = e.admitted.addSecs(r_.between(1, 5) * 3600);
            e.cls = r_.percent(10) ? 6 : 0; // out-patients pay class A, or the assessment rate G
            // The second draw is made only if the first fails. Own hospital number means payment
            // at the cashier, which leads to a cash assessment further down.
            e.account = r_.percent(30)  ? r_.pick(accounts_)
                        : r_.percent(3) ? hospNum
                                        : s(""); // a few pay cash
            e.doctor = r_.pick(doctors_);
            const bool er = r_.percent(15);
            encounters.push_back(e);
            // An emergency number is used up only by the 15 percent of visits that need one, so
            // that series has no gaps. Billing and discharge are the same moment here, unlike for
            // admissions.
            visits.add({e.idNum, hospNum, er ? db::Value(QString::number(50001 + erNo++)) : db::Value(s("")),
                        e.account, ts(e.admitted), e.current ? db::Value() : db::Value(ts(e.discharged)),
                        e.current ? db::Value() : db::Value(ts(e.discharged)), e.doctor,
                        s(!e.current && r_.percent(2) ? "1" : "0"),
                        r_.percent(3) ? db::Value(r_.pick(packageIds_)) : db::Value(s(""))});
            ++summary_.visits;
        }

        for (const Encounter& e : encounters) {
            details.add({e.idNum, r_.percent(5) ? 1 : 0, s("0"), s(r_.percent(2) ? "1" : "0"),
                         r_.percent(3) ? db::Value(r_.pick(packageIds_)) : db::Value(), r_.percent(1) ? 1 : 0,
                         s(r_.percent(95)   ? "0"
                           : r_.percent(80) ? "1"
                                            : "9"),
                         r_.percent(e.inPatient ? 60 : 20) ? 1 : 0});
            const QString type = s(e.inPatient ? "I" : "O");
            // A reference to the table, so the charge lines below need no further distinction
            // between the two kinds of patient.
            auto& bill = e.inPatient ? dailyBill : opdBill;
            // An open encounter has no valid discharge, so its charges may fall anywhere up to
            // now.
            const QDateTime until = e.discharged.isValid() ? e.discharged : now_;
            // Length of the stay in seconds, at least 60, so that the time of a slip is always
            // drawn from a positive span.
            const qint64 span = std::max<qint64>(60, e.admitted.secsTo(until));
            // Each department once, in the order of the first slip; the clearances at discharge
            // are made from it.
            std::vector<QString> charged;

            const int slips = r_.between(1, 3);
            for (int k = 0; k < slips; ++k) {
                // Weighted choice: the number drawn is reduced by each weight until it falls below
                // one. With 55, LB takes away 28 and leaves 27, PH takes away 22 and leaves 5, and
                // 5 is below 14, so the department is CS.
                int pickWeight = r_.between(0, slipWeight - 1);
                QString rev;
                for (const auto& d : kSlipDepartments) {
                    if (pickWeight < d.second) {
                        rev = s(d.first);
                        break;
                    }
                    pickWeight -= d.second;
                }
                if (std::find(charged.begin(), charged.end(), rev) == charged.end())
                    charged.push_back(rev);
                const QString slip = QStringLiteral("G%1C").arg(nextSlip_++);
                // A random point within the stay. With a span of 86400 seconds and a draw of 0.25,
                // the slip is dated six hours after arrival. All lines of the slip share this
                // time.
                const QDateTime when =
                    e.admitted.addSecs(static_cast<qint64>(r_.unit() * static_cast<double>(span)));
                const auto users = chargers.find(rev);
                // The first user stands in if no user may charge the department, so a slip has a
                // valid user whatever kAccess contains.
                const QString user = users == chargers.end() ? s("1001") : r_.pick(users->second);
                const QString doctor = r_.percent(80) ? e.doctor : r_.pick(doctors_);
                const int lines = r_.between(1, 6);
                // Pharmacy and supply lines go to the stock card instead of the billing tables,
                // and they take no part in requests or results.
                const bool stock = rev == "PH" || rev == "CS";
                for (int l = 0; l < lines; ++l) {
                    // Counts one per line; returns and cancellations below add one more for their
                    // own rows.
                    ++summary_.chargeLines;
                    if (stock) {
                        const auto* m = r_.pick(stockOf.at(rev));
                        const int qty = r_.between(1, 10);
                        // The rule from medicines(): an out-patient price of 8.00 becomes 9.20 for
                        // an in-patient, so three units cost 27.60.
                        const double price =
                            e.inPatient ? std::round(m->priceOut * 115.0) / 100.0 : m->priceOut;
                        const QString location = s(rev == "PH" ? "20" : "21");
                        // The dosage is one of the ids 01 to 10 written by items(), padded to two
                        // digits so that it matches. Supplies have none.
                        stockCard.add({e.hospNum, e.idNum, s(m->code), ts(when), slip, qty, price * qty, user,
                                       rev == "PH" ? db::Value(QStringLiteral("%1").arg(r_.between(1, 10), 2,
                                                                                        10, QLatin1Char('0')))
                                                   : db::Value(s("")),
                                       location, e.room, rev, type, db::Value()});
                        if (r_.percent(1)) { // returned to the pharmacy or the supply room
                            // A return is a second row on the same slip with quantity and amount
                            // negated, so the sum over the slip is right without changing the
                            // first row. It is dated two hours later, or now if that is still to
                            // come.
                            stockCard.add({e.hospNum, e.idNum, s(m->code),
                                           ts(notAfterNow(when.addSecs(7200))), slip, -qty, -price * qty,
                                           user, s(""), location, e.room, rev, type, db::Value()});
                            ++summary_.chargeLines;
                        }
                        continue;
                    }
                    QString item, description;
                    double amount = 0;
                    int qty = 1;
                    // Professional fees have no entry in the price list: the item code is a
                    // doctor's id and the amount lies between 1000 and 5000 in steps of 500.
                    if (rev == "MD") {
                        item = r_.pick(doctors_);
                        description = s("PROFESSIONAL FEE");
                        amount = 500.0 * r_.between(2, 10);
                    } else {
                        const auto* it = r_.pick(itemsOf.at(rev));
                        item = s(it->code);
                        description = s(it->description);
                        // Only PT and PA are charged for several sessions on one line.
                        qty = rev == "PT" || rev == "PA" ? r_.between(1, 3) : 1;
                        // The amount covers the whole line, not one unit: a price of 500 in class
                        // B with a quantity of 2 gives 1100.
                        amount = classRate(it->price, e.cls) * qty;
                        // Besides the bill, some departments keep their own record of the charge:
                        // the laboratory master, the radiology requests for six codes, or the
                        // department requests for the five that have their own numbers. The
                        // remaining departments have only the rows written further down.
                        if (rev == "LB")
                            labMaster.add({e.hospNum, e.idNum, item, amount, user, type, e.room, doctor,
                                           s("N"), slip, qty, ts(when)});
                        else if (rev == "XR" || rev == "US" || rev == "CT" || rev == "WC" || rev == "MI" ||
                                 rev == "MM")
                            radioRequests.add({s(rev == "CT"   ? "1"
                                                 : rev == "XR" ? "2"
                                                 : rev == "US" ? "3"
                                                 : rev == "WC" ? "6"
                                                               : ""),
                                               rev, type, e.hospNum, e.idNum, item, qty, amount, doctor, user,
                                               slip, e.room, ts(when), s("X")});
                        else if (rev == "PA" || rev == "EY" || rev == "HC" || rev == "EC" || rev == "HS")
                            deptRequests.add({rev, QString::number(deptRequestNo_[rev]++), e.hospNum, e.idNum,
                                              item, qty, amount, doctor, type, slip, user, s("N"), ts(when),
                                              s("X")});
                    }
                    // Stays empty unless the ward asked for the charge; the rows below then store
                    // a null in its place.
                    QString requestNum;
                    if (e.inPatient && r_.percent(10)) { // asked for by the ward, closed by this charge
                        requestNum = QString::number(nextRequest_++);
                        const QString nurse = r_.pick(nurses_);
                        const QString asked = ts(when.addSecs(-r_.between(600, 7200)));
                        // The request is already closed: the slip as its reference, status X, and
                        // the charge time as its process date. The same number goes into the
                        // logbook row and the billing line, which joins the three.
                        communication.add({requestNum, e.idNum,     e.hospNum,   rev,
                                           item,       description, qty,         amount,
                                           asked,      s("X"),      nurse,       stationOf(e.room),
                                           type,       doctor,      slip,        s("GC"),
                                           s("N"),     ts(when),    db::Value(), db::Value()});
                        logbook.add({requestNum,
                                     e.hospNum,
                                     e.idNum,
                                     type,
                                     item,
                                     amount,
                                     qty,
                                     s(" "),
                                     s(" "),
                                     asked,
                                     rev,
                                     doctor,
                                     nurse,
                                     s(""),
                                     description,
                                     s("GC"),
                                     s("N"),
                                     s("0"),
                                     s(""),
                                     s("0"),
                                     s("0"),
                                     0,
                                     doctorName(doctor),
                                     0,
                                     s(""),
                                     s(""),
                                     s(""),
                                     s("X"),
                                     slip,
                                     ts(when),
                                     db::Value(),
                                     user});
                    }
                    // A charge is a debit with status X. The cancellation below is a credit with
                    // status C on the same slip.
                    bill.add({e.hospNum, e.idNum, item, amount, qty, ts(when), rev, s("X"), user, description,
                              type, s("D"), e.room, doctor, slip,
                              requestNum.isEmpty() ? db::Value() : db::Value(requestNum), db::Value()});
                    if (r_.percent(2)) { // cancelled later: a credit line against the slip
                        // The first line stays and a second one takes it back: 1100 with quantity
                        // 2 is followed by -1100 with -2, so the slip adds up to zero. The code in
                        // the last column is CM plus the department, for example CMUS.
                        bill.add({e.hospNum, e.idNum, item, -amount, -qty,
                                  ts(notAfterNow(when.addSecs(3600))), rev, s("C"), user, description, type,
                                  s("C"), e.room, doctor, slip, db::Value(), s("CM") + rev});
                        ++summary_.chargeLines;
                    }
                    if (kResultDepartments.count(rev) != 0) {
                        // A result can be dated up to a day after its charge, so a charge from the
                        // last 24 hours stays without one.
                        const bool written = when < now_.addDays(-1) && r_.percent(85);
                        // The 0 only fills the variable; the row stores a null when nothing was
                        // written.
                        const long long result = written ? writeResult(rev, item, slip, e, when, user) : 0;
                        generic.add({e.hospNum, e.idNum, ts(when), rev, item, qty, slip, amount, user, e.room,
                                     doctor, type, requestNum.isEmpty() ? db::Value() : db::Value(requestNum),
                                     written ? db::Value(result) : db::Value(), s(written ? "W" : "X")});
                    }
                    // The electrocardiogram and Holter requests of the heart station.
                    if (rev == "HS" && (item == "4001" || item == "4003")) {
                        // Electrocardiogram numbers are a series of their own, with 260001 as the
                        // first.
                        const QString ecg = QString::number(260000 + nextEcg_++);
                        const bool read = when < now_.addDays(-1) && r_.percent(85);
                        ecgMaster.add({ecg, e.hospNum, e.idNum, slip,
                                       read ? db::Value(s("Z")) : db::Value(s("")), item, ts(when), type,
                                       e.doctor});
                        // A request that has been read gets a logbook entry as well, followed by
                        // either the tracing values for item 4001 or the Holter report for 4003.
                        // An unread one has only its master row.
                        if (read) {
                            // Any doctor may read when there is no cardiologist, because a draw
                            // needs a list that is not empty.
                            const QString cardio =
                                cardiologists_.empty() ? r_.pick(doctors_) : r_.pick(cardiologists_);
                            const QDateTime resulted = when.addSecs(r_.between(3600, 86400));
                            ecgLog.add({ecg, e.hospNum, e.idNum, item, ts(when), ts(resulted), type,
                                        s("1005"), e.doctor, s("A"), cardio});
                            if (item == "4001") {
                                // One rate serves as both the atrial and the ventricular value, as
                                // in a heart where each atrial beat is conducted.
                                const int rate = r_.between(55, 110);
                                // The exam time is cut from the text of the result date: from
                                // 2024-05-06 14:32:10, five characters starting at position 11
                                // give 14:32.
                                ecgReadings.add({ecg,
                                                 QString::number(rate),
                                                 QString::number(rate),
                                                 s("0.08"),
                                                 s("0.16"),
                                                 s("0.08"),
                                                 s("ISOELECTRIC"),
                                                 s("UPRIGHT"),
                                                 s("0.40"),
                                                 s(r_.pick(std::vector<const char*>(std::begin(kEcgReadings),
                                                                                    std::end(kEcgReadings)))),
                                                 s(kRhythms[r_.index(4)]),
                                                 QStringLiteral("%1/%2")
                                                     .arg(r_.between(100, 160))
                                                     .arg(r_.between(60, 100)),
                                                 r_.pick(doctors_),
                                                 ts(resulted).mid(11, 5),
                                                 QString::number(r_.between(45, 95)),
                                                 s("0.38"),
                                                 QStringLiteral("%1").arg(r_.between(-30, 90)),
                                                 s("V3-V4"),
                                                 s("SUPINE"),
                                                 ts(resulted),
                                                 s("ESSENTIAL HYPERTENSION"),
                                                 cardio});
                            } else {
                                holter.add(
                                    {ecg, QStringLiteral("%1").arg(r_.between(145, 185)),
                                     QStringLiteral("%1").arg(r_.between(45, 95)),
                                     QStringLiteral("%1/%2")
                                         .arg(r_.between(100, 160))
                                         .arg(r_.between(60, 100)),
                                     s("PREDOMINANT SINUS RHYTHM. OCCASIONAL ISOLATED PVCS. NO PAUSES."),
                                     s("24 HOURS")});
                            }
                        }
                    }
                }
                // Remarks and the audit entry belong to the slip as a whole, so they are written
                // after its lines.
                if (r_.percent(5))
                    remarks.add({e.idNum, slip,
                                 s(r_.percent(50) ? "STAT. PLEASE RUSH." : "PATIENT FOR DISCHARGE."),
                                 ts(when)});
                if (when >= recent)
                    trail.add({s("GC"), user, QStringLiteral("SAVE CHARGES %1 ID NO. %2").arg(slip, e.idNum),
                               ts(when)});
            }

            // Ward requests still waiting, and discharge notices, for patients in the hospital now.
            if (e.current && e.inPatient) {
                // These requests have no charge yet, so neither a billing line nor a slip number
                // exists for them, and they do not count as charge lines.
                if (r_.percent(40)) {
                    const int n = r_.between(1, 3);
                    for (int q = 0; q < n; ++q) {
                        // A code listed several times is drawn more often: LB holds three of the
                        // fourteen places.
                        const QString rev = s(kRequestDepartments[r_.index(std::size(kRequestDepartments))]);
                        QString item, description;
                        double amount = 0;
                        int qty = 1;
                        QString section = s(" ");
                        if (rev == "PH" || rev == "CS") {
                            const auto* m = r_.pick(stockOf.at(rev));
                            item = s(m->code);
                            description = s(m->name);
                            qty = r_.between(1, 10);
                            // The unit price is rounded first and then multiplied: 8.00 gives
                            // 9.20, and five units give 46.00. The in-patient price applies
                            // directly, since only in-patients reach this branch.
                            amount = std::round(m->priceOut * 115.0) / 100.0 * qty;
                        } else {
                            const auto* it = r_.pick(itemsOf.at(rev));
                            item = s(it->code);
                            description = s(it->description);
                            amount = classRate(it->price, e.cls);
                            if (rev == "LB")
                                section = s(it->extra);
                        }
                        // The same series as for the closed requests above, so a number identifies
                        // one ward request of either kind.
                        const QString requestNum = QString::number(nextRequest_++);
                        const QString nurse = r_.pick(nurses_);
                        const QString asked = ts(now_.addSecs(-r_.between(300, 2 * 86400)));
                        const bool revoked = r_.percent(5);
                        const QString stat = s(r_.percent(15) ? "Y" : "N");
                        // A waiting request is recognised by its empty status and its null
                        // reference and process date. A revoked one has status R, with the same
                        // nurse and the time of asking as the revocation.
                        communication.add({requestNum,
                                           e.idNum,
                                           e.hospNum,
                                           rev,
                                           item,
                                           description,
                                           qty,
                                           amount,
                                           asked,
                                           revoked ? db::Value(s("R")) : db::Value(s("")),
                                           nurse,
                                           stationOf(e.room),
                                           s("I"),
                                           e.doctor,
                                           db::Value(),
                                           s("GC"),
                                           stat,
                                           db::Value(),
                                           revoked ? db::Value(nurse) : db::Value(),
                                           revoked ? db::Value(asked) : db::Value()});
                        // The logbook repeats the request under the same number. Laboratory
                        // requests also carry their section and a specimen id here.
                        logbook.add({requestNum,
                                     e.hospNum,
                                     e.idNum,
                                     s("I"),
                                     item,
                                     amount,
                                     qty,
                                     s(" "),
                                     section,
                                     asked,
                                     rev,
                                     e.doctor,
                                     nurse,
                                     s(""),
                                     description,
                                     s("GC"),
                                     stat,
                                     s("0"),
                                     s(rev == "LB" ? "01" : ""),
                                     s("0"),
                                     s("0"),
                                     0,
                                     doctorName(e.doctor),
                                     0,
                                     s(""),
                                     s(""),
                                     s(""),
                                     revoked ? db::Value(s("R")) : db::Value(s("")),
                                     db::Value(),
                                     db::Value(),
                                     db::Value(),
                                     db::Value()});
                        // An electrocardiogram still waiting appears in the heart station's list
                        // too, with an empty slip and result status because it is neither charged
                        // nor read.
                        if (rev == "HS" && item == "4001")
                            ecgMaster.add({QString::number(260000 + nextEcg_++), e.hospNum, e.idNum, s(""),
                                           s(""), item, asked, s("I"), e.doctor});
                    }
                }
                if (r_.percent(12)) {
                    const QString nurse = r_.pick(nurses_);
                    // Ordered at least an hour ago, so the notice half an hour later is also in
                    // the past.
                    const QDateTime ordered = now_.addSecs(-r_.between(3600, 86400));
                    notices.add({e.idNum, e.hospNum, e.room, ts(ordered.addSecs(1800)), ts(ordered), nurse,
                                 s("MAY GO HOME. FOLLOW-UP AFTER ONE WEEK."), nurse,
                                 s(r_.percent(70) ? "F" : "P")});
                    // Only departments that charged this stay can clear it, and about four in ten
                    // have done so. With an order at 08:30 and a clearance due at 10:00, the time
                    // is capped at 09:30.
                    for (const QString& rev : charged)
                        if (r_.percent(40))
                            clearances.add({e.idNum, rev,
                                            ts(notAfterNow(ordered.addSecs(r_.between(3600, 7200)))),
                                            s("NO PENDING CHARGES."), s("1007")});
                }
            }

            // Cash assessments of out-patients who pay at the cashier.
            if (!e.inPatient && (e.account == e.hospNum || r_.percent(3))) {
                // One reference number covers all lines of the assessment, as does the receipt
                // number below.
                const QString ref = QStringLiteral("GC%1").arg(nextAssessment_++);
                const QDateTime when = notAfterNow(e.admitted.addSecs(600));
                // A finished visit counts as paid, while half of today's are still open. Only an
                // unpaid assessment can be revoked.
                const bool paid = !e.current || r_.percent(50);
                const bool revoked = !paid && r_.percent(20);
                // The receipt counter moves only when something was paid, so receipt numbers have
                // no gaps.
                const QString orNumber = paid ? QStringLiteral("OR%1").arg(1000000 + orNo++) : QString();
                const QString user = s(r_.percent(50) ? "1004" : "1009");
                const int n = r_.between(1, 3);
                for (int q = 0; q < n; ++q) {
                    const char* depts[] = {"LB", "XR", "US", "HS", "EC", "HC", "WC"};
                    const QString rev = s(depts[r_.index(7)]);
                    const auto* it = r_.pick(itemsOf.at(rev));
                    // The cashier's price is class A, whatever class the visit itself carries.
                    const double amount = classRate(it->price, 0);
                    // Null until a result is written. The test for a credit memo below relies on
                    // that, so a line with a result is not returned.
                    db::Value result;
                    if (paid && kResultDepartments.count(rev) != 0 && when < now_.addDays(-1) &&
                        r_.percent(80)) {
                        const long long id = writeResult(rev, s(it->code), ref, e, when, user);
                        result = id;
                        generic.add({e.hospNum, e.idNum, ts(when), rev, s(it->code), 1, ref, amount, user,
                                     s(""), e.doctor, s("C"), db::Value(), id, s("W")});
                    }
                    // Status 0 marks a revoked line, which also gets the user and a time twenty
                    // minutes later, capped at now.
                    assessments.add({ref,
                                     e.hospNum,
                                     e.idNum,
                                     patientName,
                                     rev,
                                     s(it->code),
                                     1,
                                     amount,
                                     s("GC"),
                                     user,
                                     ts(when),
                                     e.doctor,
                                     doctorName(e.doctor),
                                     s(rev == "LB" ? "02" : ""),
                                     s(""),
                                     paid ? db::Value(orNumber) : db::Value(),
                                     s(revoked ? "0" : "1"),
                                     result,
                                     revoked ? db::Value(user) : db::Value(),
                                     revoked ? db::Value(ts(notAfterNow(when.addSecs(1200)))) : db::Value()});
                    if (paid && result.isNull() && r_.percent(5)) // returned for a credit memo
                        creditMemos.add({QStringLiteral("OP%1").arg(nextCreditMemo_++), orNumber, patientName,
                                         rev, s(it->code), amount, 1, amount, user,
                                         ts(notAfterNow(when.addSecs(5400))), s(r_.percent(70) ? "1" : "2")});
                }
            }
        }
    }
    // All tables of this method are listed here; one added above must be added to the list as
    // well.
    for (auto* t : {&master,       &admissions,    &visits,          &details,    &dailyBill,  &opdBill,
                    &stockCard,    &generic,       &templateResults, &earResults, &emgResults, &eegResults,
                    &deptRequests, &radioRequests, &labMaster,       &remarks,    &trail,      &communication,
                    &logbook,      &notices,       &clearances,      &ecgMaster,  &ecgLog,     &ecgReadings,
                    &holter,       &assessments,   &creditMemos})
        t->flush();
}

// Stores the number to use next in each series, so that new records continue after the demo data.
// If the last slip was G57C, the value stored is 58. Run before patients(), it would store the
// starting values, and the numbers would be given out twice.
void Generator::counters() {
    c_.execute(s("INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (?)"),
               db::Params{nextSlip_});
    c_.execute(
        s("INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES (?, ?, ?)"),
        db::Params{s("GC"), 1, 1});
    // The EY series goes to tbEndoSlip and the EC series to tbEyeCareChargeSlip. The EMG and RR
    // counters start at 1 because patients() uses no such numbers.
    c_.execute(s("INSERT INTO Clinical_Area..tbEndoSlip (requestnum) VALUES (?)"),
               db::Params{deptRequestNo_[s("EY")]});
    c_.execute(s("INSERT INTO Clinical_Area..tbPulmoSlip (RequestNum) VALUES (?)"),
               db::Params{deptRequestNo_[s("PA")]});
    c_.execute(s("INSERT INTO Clinical_Area..TbearCareChargeSlip (ChargeSlip) VALUES (?)"),
               db::Params{deptRequestNo_[s("HC")]});
    c_.execute(s("INSERT INTO Clinical_Area..tbEMGChargeSlip (ChargeSlip) VALUES (?)"), db::Params{1});
    c_.execute(s("INSERT INTO Clinical_Area..tbEyeCareChargeSlip (ChargeSlip) VALUES (?)"),
               db::Params{deptRequestNo_[s("EC")]});
    c_.execute(s("INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (?)"), db::Params{1});
    c_.execute(s("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (?)"), db::Params{nextRequest_});
    c_.execute(s("INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (?, ?)"),
               db::Params{nextAssessment_, nextCreditMemo_});
}

} // namespace

// Gives access to the built-in accounts without copying them. The array lives as long as the
// program and must not be freed. The count is optional, so a null pointer is accepted.
const DemoUser* demoUsers(int* count) {
    if (count)
        *count = kUserCount;
    return kUsers;
}

// Fills a database whose tables already exist, since it only inserts rows. An exception from any
// step passes through to the caller, and the commit is not reached.
Summary generate(db::Connection& connection, const Options& options) {
    // libsodium returns 0 when it starts and 1 when it was already running, so only a negative
    // value is a failure and repeated calls are fine.
    if (sodium_init() < 0)
        throw std::runtime_error("demo: libsodium could not be initialised");
    // One transaction around the whole run spares a commit per insert and makes the data appear
    // complete or not at all.
    db::Transaction transaction(connection);
    Summary summary = Generator(connection, options).run();
    transaction.commit();
    return summary;
}

// Creates the file from nothing and replaces an older one only after the new one is complete. The
// folder is created if needed, and on a failed build an existing database stays as it was.
Summary createDemoDatabase(const QString& file, const Options& options) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Built under another name and renamed when complete, so that a stopped build never leaves a
    // file that looks like a finished demo database.
    const QString building = file + QStringLiteral(".building");
    // Removes what an interrupted build may have left, since otherwise the tables would be loaded
    // into a file that already has them.
    QFile::remove(building);
    Summary summary;
    try {
        // Declared inside the try block so that its life ends before the file is renamed, and also
        // before the handler removes it after an error.
        auto connection = db::Connection::open(building);
        // A new file that nobody else reads yet: no journal, a large page cache; then the usual mode.
        connection->execute(QStringLiteral("PRAGMA journal_mode = OFF"));
        // SQLite no longer waits for the disk to confirm each write. A crash could damage the
        // file, but at this point it can simply be built again.
        connection->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative value is a size in KiB, so this allows 256 MiB of pages in memory.
        connection->execute(QStringLiteral("PRAGMA cache_size = -262144"));
        db::loadStandIn(*connection);
        summary = generate(*connection, options);
        // Set only after the data is committed, because SQLite cannot switch to this mode inside a
        // transaction. The mode is stored in the file, so later connections find it in use.
        connection->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (...) {
        // With the journal off, SQLite cannot undo a failed transaction reliably, so the partial
        // file is deleted instead. The error is then passed on unchanged.
        QFile::remove(building);
        throw;
    }
    // The old file must go first because QFile::rename() does not overwrite. If it cannot be
    // removed, for example because a program has it open, the new build is dropped and the old
    // database stays.
    if (QFile::exists(file) && !QFile::remove(file)) {
        QFile::remove(building);
        throw std::runtime_error("demo: cannot replace " + file.toStdString());
    }
    // The old file's journal must not be read as the new one's.
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    if (!QFile::rename(building, file))
        throw std::runtime_error("demo: cannot write " + file.toStdString());
    return summary;
}

} // namespace demo
