// The patients and everything that happens to them: admissions and visits, charge slips, ward requests,
// discharge notices and cash assessments. The flow is here; each database's rows are written in that
// database's file.
#include "demo/Generator.h"

#include <algorithm>

namespace demo {

namespace {

// How often each department appears on a slip.
const std::pair<const char*, int> kSlipDepartments[] = {
    {"LB", 28}, {"PH", 22}, {"CS", 14}, {"XR", 9}, {"US", 5}, {"HS", 4}, {"PT", 3},
    {"CT", 2},  {"PA", 2},  {"HC", 1},  {"EC", 1}, {"EY", 1}, {"WC", 1}, {"MG", 1},
    {"EG", 1},  {"AU", 1},  {"NE", 1},  {"MD", 2}, {"RR", 1},
};

} // namespace

// Builds the lookups by department, then takes each patient through his encounters, their slips
// and the lines of each slip. The row writers live for the whole loop, because they keep running
// numbers and rows not yet written.
void Generator::patients() {
    // The lists keep pointers into the static data, so the loop variables here must stay
    // references: the address of a copy would be dead after the round.
    for (const auto& it : data::items)
        itemsOf_[s(it.revenue)].push_back(&it);
    for (const auto& m : data::medicines)
        stockOf_[s(m.revenue)].push_back(&m);
    // Turns the revenues of each user, collected by users(), into the users of each department,
    // for picking who charged a slip.
    for (const auto& [user, revenues] : userRevenues_)
        for (const auto& rev : revenues)
            chargers_[rev].push_back(user);
    // The weights add up to 100 at present, so each reads as a percentage. Since the sum is
    // computed, a department can be added without adjusting the others.
    int slipWeight = 0;
    for (const auto& d : kSlipDepartments)
        slipWeight += d.second;

    PatientDataRows patientData(*this);
    BillingRows billing(*this);
    InventoryRows inventory(*this);
    ClinicalAreaRows clinical(*this);
    DepartmentRows departments(*this);
    StationRows station(*this);

    for (int p = 0; p < o_.patients; ++p) {
        const QString hospNum = QString::number(10000001 + p);
        const QString patientName = patientData.patient(hospNum);
        const std::vector<Encounter> encounters = patientData.encounters(hospNum);

        for (const Encounter& e : encounters) {
            const QDateTime until = e.discharged.isValid() ? e.discharged : now_;
            // Charges are spread from the admission to the discharge, or to now for an open
            // encounter. The floor of 60 seconds keeps the span positive when the two moments are
            // almost the same.
            const qint64 span = std::max<qint64>(60, e.admitted.secsTo(until));
            std::vector<QString> charged;

            const int slips = r_.between(1, 3);
            for (int k = 0; k < slips; ++k) {
                // A weighted pick by subtraction: a draw of 55 passes LB (55 - 28 = 27) and PH (27
                // - 22 = 5) and stops at CS, as 5 is below 14. The draw stays below the sum, so a
                // department is always found.
                int pickWeight = r_.between(0, slipWeight - 1);
                QString rev;
                for (const auto& d : kSlipDepartments) {
                    if (pickWeight < d.second) {
                        rev = s(d.first);
                        break;
                    }
                    pickWeight -= d.second;
                }
                // Two slips may fall on the same department; it is listed once, for the clearances
                // of the discharge notice.
                if (std::find(charged.begin(), charged.end(), rev) == charged.end())
                    charged.push_back(rev);
                const QString slip = QStringLiteral("G%1C").arg(nextSlip_++);
                const QDateTime when = e.admitted.addSecs(static_cast<qint64>(r_.unit() * static_cast<double>(span)));
                const auto users = chargers_.find(rev);
                // A department that no user may charge falls back to user 1001, the administrator.
                const QString user = users == chargers_.end() ? s("1001") : r_.pick(users->second);
                const QString doctor = r_.percent(80) ? e.doctor : r_.pick(doctors_);
                const int lines = r_.between(1, 6);
                for (int l = 0; l < lines; ++l) {
                    // Medicines and supplies go to the stock card only and skip the billing and
                    // result rows below. stockLine counts its own lines, a return included, so the
                    // counter below must not run for them.
                    if (rev == "PH" || rev == "CS") {
                        summary_.chargeLines += inventory.stockLine(e, rev, slip, when, user);
                        continue;
                    }
                    ++summary_.chargeLines;
                    ChargeLine line;
                    line.e = &e;
                    line.slip = slip;
                    line.rev = rev;
                    line.when = when;
                    line.user = user;
                    line.doctor = doctor;
                    // A professional fee has a doctor as its item and costs 1000 to 5000 in steps
                    // of 500. It has no price list entry and sends no department request.
                    if (rev == "MD") {
                        line.item = r_.pick(doctors_);
                        line.description = s("PROFESSIONAL FEE");
                        line.amount = 500.0 * r_.between(2, 10);
                    } else {
                        const auto* it = r_.pick(itemsOf_.at(rev));
                        line.item = s(it->code);
                        line.description = s(it->description);
                        line.qty = rev == "PT" || rev == "PA" ? r_.between(1, 3) : 1;
                        // The unit price is rounded before it is multiplied: 3 pieces at 130 in
                        // class B cost 3 x 145 = 435, while rounding the total would give 430.
                        line.amount = classRate(it->price, e.cls) * line.qty;
                        departments.request(line);
                        // These are the five departments that the constructor starts a request
                        // number for; a department added here needs one there too.
                        if (rev == "PA" || rev == "EY" || rev == "HC" || rev == "EC" || rev == "HS")
                            clinical.departmentRequest(line);
                    }
                    // The request number has to be set before the calls below, which pass the line
                    // on to the bill and the results. The department requests above are written
                    // without it.
                    if (e.inPatient && r_.percent(10)) // asked for by the ward, closed by this charge
                        line.requestNum = station.closedRequest(line);
                    billing.chargeLine(line);
                    clinical.resultRecord(line);
                    departments.heartStation(line);
                }
                // Runs once per slip, after its lines, for stock slips as well.
                clinical.slipEnd(e, slip, when, user);
            }

            // Ward requests still waiting, and discharge notices, for patients in the hospital now.
            if (e.current && e.inPatient) {
                if (r_.percent(40))
                    station.pendingRequests(e, departments);
                if (r_.percent(25))
                    station.dischargeNotice(e, charged);
            }
            // Called for every encounter, in-patients included, and after its slips, so its rows
            // follow theirs.
            billing.cashAssessments(e, patientName, clinical);
        }
    }
    // The flushes come after the last patient because rows may still be waiting in each writer.
    // counters() runs after this method, when the numbers used here are final.
    patientData.flush();
    billing.flush();
    inventory.flush();
    clinical.flush();
    departments.flush();
    station.flush();
}

} // namespace demo
