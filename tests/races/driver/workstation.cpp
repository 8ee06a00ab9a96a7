// One workstation of a race, as a program of its own: it opens the hospital's database file as the program
// does, gets its save ready (the handed-over requests or the receipt's lines listed, the result's line
// known), says "ready" and waits for a line on its input, then saves once and prints one line with what
// became of the save:
//
//   won <Charge Slip No., result number or credit-memo number>
//   refused <the message the window would show>
//   error <description>            (an unexpected failure; the only case that exits non-zero)
//
// Usage:
//   workstation FILE charge EMPLOYEE HOSPNUM IDNUM PATIENTTYPE DOCTOR
//       charges the patient's handed-over ward requests, as Post Charges saves them after the hand-over
//   workstation FILE give EMPLOYEE HOSPNUM IDNUM PATIENTTYPE DEPARTMENT ITEM QUANTITY
//       charges QUANTITY of a medicine or supply from its department's stock, typed as one row of Post Charges
//       at the item's price (won: the slip)
//   workstation FILE result EMPLOYEE REFNUM HOSPNUM IDNUM REVENUE ITEM AMOUNT READER [LINE]
//       results the paid cash slip's line LINE (its transaction number), or without LINE the slip's first
//       line of the examination not yet resulted, as the template result window saves it
//   workstation FILE cancel EMPLOYEE HOSPNUM IDNUM REVENUE ITEM SLIP [LINE]
//       cancels the charged line LINE (1 the first, as listed; 1 without it) of the item on the slip, as a
//       double-click on it in the posted charges of Post Charges cancels it once the question is answered
//       Yes (won: the slip)
//   workstation FILE credit EMPLOYEE IDNUM ORNUMBER PATIENT ITEM [LINE]
//       credits the item's line LINE (1 the first, as listed; 1 without it) on the paid receipt, as the cash
//       credit memo saves it once EMPLOYEE's access code is accepted (won: the credit-memo number)
//   workstation FILE open
//       opens the file as the sign-in does, bringing it up to date when an earlier version made it, and
//       prints "opened" (then "updated" or "unchanged") as soon as it is open and once it is done
#include "assessment/CashCreditMemo.h"
#include "charging/ChargeSave.h"
#include "charging/PatientInfo.h"
#include "charging/PostedCharges.h"
#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"
#include "results/ResultRecords.h"
#include "results/TemplateResult.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// The program's connection to the file: the sign-in component's, with the command time-out start-up sets.
std::shared_ptr<db::Connection> openHospital(const QString& file, Varnex_User::clsCurrentUser& session,
                                             const QString& employee) {
    std::shared_ptr<db::Connection> c = db::Connection::open(file);
    c->setCommandTimeout(120);
    session.PasswordDeptCode = QStringLiteral("GC");
    session.UseSession(c, employee);
    return c;
}

// The save as the workstation's Save button runs it, once every workstation is ready.
using Save = std::function<QString()>; // the number won; a refusal is thrown as Refused

struct Refused {
    QString message;
};

// Post Charges of one workstation: its connection, the stock component on it, as start-up connects it, and a
// save of the patient's rows (filled by the caller) with its audit lines.
struct PostCharges {
    std::shared_ptr<Varnex_User::clsCurrentUser> session = std::make_shared<Varnex_User::clsCurrentUser>();
    std::shared_ptr<db::Connection> c;
    std::shared_ptr<Tolmera::clsDrug> drug;
    charging::ChargeSaveInput in;

    PostCharges(const QString& file, const QString& employee, const QString& hospNum, const QString& idNum,
                const QString& patientType, const QString& doctor) {
        c = openHospital(file, *session, employee);
        drug = std::make_shared<Tolmera::clsDrug>(*session);
        if (!drug->InitConnect(c->ConnectionString()))
            throw std::runtime_error("the stock component did not connect");
        in.hospNum = hospNum;
        in.idNum = idNum;
        in.patientType = patientType;
        in.doctor = doctor;
        in.employee = employee;
        if (const std::optional<PatientInfo> info = charging::GetPatientInfo(*c, patientType, hospNum, idNum)) {
            in.room = info->Room;
            in.lastName = info->LastName;
            in.firstName = info->FirstName;
        }
        in.audit = [c = c, employee](const QString& remark) {
            clsGlobal::SaveAuditTrail_UserLogFile(*c, QStringLiteral("GC"), employee, remark);
        };
    }

    // Save/Print as the button runs it: the server's date read, the rows saved.
    Save save() const {
        return [c = c, session = session, drug = drug, in = in]() mutable {
            in.serverDate =
                c->open(QStringLiteral("SELECT GETDATE() AS Tdate FROM Patient_Data..tbHospitalInfo"), {})
                    .Fields(0)
                    .toDateTime();
            const charging::ChargeSaveResult r = charging::ChargeSave(*c, drug->Drug).run(in);
            if (r.refused != charging::SaveRefusal::None)
                throw Refused{charging::ChargeSave::message(r.refused, r.refusedRow)};
            return r.slip;
        };
    }
};

Save chargeHandedOverRequests(const QStringList& a) {
    PostCharges post(a[0], a[2], a[3], a[4], a[5], a[6]);
    charging::ChargeSaveInput& in = post.in;
    const std::shared_ptr<db::Connection>& c = post.c;
    const QString idNum = a[4], employee = a[2];
    in.nurseRequestMode = true;
    // The requests as the pending list hands them over: the rows the procedure returns, at the amounts
    // requested (no company rates for this patient), Stat off as Save leaves an unticked slip.
    const db::Recordset rs =
        c->exec(QStringLiteral("CLinical_Area..spGeneric_LoadExamEntry"), {idNum, employee});
    for (const std::vector<db::Value>& values : rs.rows()) {
        charging::ChargeEntryRow row;
        for (std::size_t f = 0; f < values.size() && f + 1 < row.cells.size(); ++f)
            row.cells[f + 1] = values[f].toString();
        row[11] = QStringLiteral("N");
        row.handedOver = charging::HandedOverRequest::of(row);
        in.rows.push_back(row);
    }
    if (in.rows.empty())
        throw std::runtime_error("no handed-over request to charge");
    return post.save();
}

Save giveFromStock(const QStringList& a) {
    const QString department = a[6], item = a[7], quantity = a[8];
    PostCharges post(a[0], a[2], a[3], a[4], a[5], QStringLiteral("0"));
    // The row as the grid shows it once the item and its quantity are entered.
    const db::Recordset master = post.c->open(
        QStringLiteral("SELECT DrugName, SellingPriceIn FROM Inventory..tbInvMaster WHERE ItemID = ?"), {item});
    if (master.Eof())
        throw std::runtime_error("no such item");
    const Money price = master.Fields(1).toMoney();
    charging::ChargeEntryRow row;
    row[1] = department;
    row[2] = item;
    row[3] = master.Fields(0).toString();
    row[4] = price.toPlain();
    row[5] = quantity;
    row[6] = Money::fromDouble(price.toDouble() * quantity.toDouble()).toPlain();
    row[11] = QStringLiteral("N");
    post.in.rows = {row, charging::ChargeEntryRow{}};
    return post.save();
}

Save resultCashLine(const QStringList& a) {
    const QString file = a[0], employee = a[2];
    auto session = std::make_shared<Varnex_User::clsCurrentUser>();
    std::shared_ptr<db::Connection> c = openHospital(file, *session, employee);

    results::ResultTransaction t;
    t.ResultID = QStringLiteral("NEW");
    t.RefNum = a[3];
    t.HospNum = a[4];
    t.IdNum = a[5];
    t.RevenueID = a[6];
    t.ItemID = a[7];
    t.Amount = a[8];
    t.ReaderID = a[9];
    t.TransNum = a.size() > 10 ? a[10] : QString();
    t.PatientType = QStringLiteral("C");
    t.UserID = employee;

    results::TemplateDetail d;
    d.RefNum = t.RefNum;
    d.HospNum = t.HospNum;
    d.IdNum = t.IdNum;
    d.ItemID = t.ItemID;
    d.ReaderID = t.ReaderID;
    d.RevenueID = t.RevenueID;
    d.Rtf = QStringLiteral("{\\rtf1\\ansi Normal study.\\par}");
    const results::PatientHeader h =
        results::ReadPatientHeader(*c, {t.HospNum, t.IdNum, QString(), t.PatientType});
    const QString remark = results::TemplateAuditRemark(h.LastName, h.FirstName, t.RefNum);

    return [c, session, t, d, remark]() {
        try {
            return results::SaveResult(
                *c, t, results::FirstResultID::One,
                [&d](db::Connection& conn, const QString& id) { results::SaveTemplateDetail(conn, id, d); },
                [&](db::Connection& conn, const QString&) {
                    clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), t.UserID, remark);
                });
        } catch (const db::Error& e) {
            // The save's own refusals; a failure of the database is not one.
            if (e.Source == QLatin1String("Result entry"))
                throw Refused{e.Description};
            throw;
        }
    };
}

Save cancelPostedLine(const QStringList& a) {
    const QString file = a[0], employee = a[2], hospNum = a[3], idNum = a[4], revenue = a[5], item = a[6],
                  slip = a[7];
    const int wanted = a.size() > 8 ? a[8].toInt() : 1;
    // The late charges' window reverses a stock line with the quantity as listed; Post Charges negates it.
    const bool lateCharges = a.size() > 9 && a[9] == QLatin1String("late");
    // The cancel reads the server's date and writes its audit line through the program's shared state.
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    std::shared_ptr<db::Connection> c = openHospital(file, *Module1.CurrentUser, employee);
    auto drug = std::make_shared<Tolmera::clsDrug>(*Module1.CurrentUser);
    if (!drug->InitConnect(c->ConnectionString()))
        throw std::runtime_error("the stock component did not connect");

    // The line as the posted-charges list shows it: by position, 1 department, 2 item, 4 quantity,
    // 5 amount, 6 slip, 9 stock location, 10 debit or credit; the wanted-th charge of the item, a free
    // one included.
    const db::Recordset listed = charging::ListAllCharges(*c, hospNum, idNum, revenue);
    std::optional<charging::PostedLine> line;
    int charged = 0;
    for (const std::vector<db::Value>& r : listed.rows())
        if (!line && r.size() > 9 && r[1].toString() == item && r[5].toString() == slip &&
            r[9].toString() == QLatin1String("D") && ++charged == wanted)
            line = charging::PostedLineOf(r);
    if (!line)
        throw std::runtime_error("no such charged line of the item on the slip");
    charging::CancelContext context;
    context.HospNum = hospNum;
    context.IdNum = idNum;
    context.EmployeeCode = employee;
    context.BillingPatientClass =
        lateCharges || idNum.endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
    context.NegateStockQuantity = !lateCharges;

    return [c, drug, context, line]() {
        const charging::CancelResult r =
            charging::CancelPostedLine(*c, drug->Drug, context, *line, charging::CancelStart::DoubleClick);
        if (r != charging::CancelResult::Cancelled)
            throw Refused{charging::CancelRefusal(r)};
        return line->ChargeSlip;
    };
}

Save creditPaidLine(const QStringList& a) {
    const QString file = a[0], employee = a[2], idNum = a[3], orNumber = a[4], patient = a[5], item = a[6];
    const int wanted = a.size() > 7 ? a[7].toInt() : 1;
    auto session = std::make_shared<Varnex_User::clsCurrentUser>();
    std::shared_ptr<db::Connection> c = openHospital(file, *session, employee);

    // The line as the credit memo lists it: by position 1 transaction number, 2 department, 3 item,
    // 4 description, 5 quantity, 6 amount, 7 state; the wanted-th line of the item, open when listed.
    const db::Recordset listed = CashCreditMemo::LoadItems(*c, idNum, orNumber);
    std::optional<CashCreditMemo::Item> line;
    int seen = 0;
    for (const std::vector<db::Value>& r : listed.rows())
        if (!line && r.size() > 6 && r[2].toString() == item && ++seen == wanted) {
            if (!CashCreditMemo::IsOpen(r[6].toString()))
                throw std::runtime_error("the line is not open for a credit memo");
            line = CashCreditMemo::Item{r[1].toString(), r[2].toString(), r[3].toString(),
                                        r[4].toString(), r[5].toString(), r[0].toString()};
        }
    if (!line)
        throw std::runtime_error("no such line of the item on the receipt");

    return [c, session, line, orNumber, patient, employee]() {
        const CashCreditMemo::SaveResult r =
            CashCreditMemo::SaveAdvices(*c, {*line}, orNumber, patient, employee);
        if (!r.saved())
            throw Refused{CashCreditMemo::RefusalMessage(r.Refused)};
        return r.Number;
    };
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = QCoreApplication::arguments();
    a.removeFirst();
    const bool charge = a.size() == 7 && a[1] == QLatin1String("charge");
    const bool give = a.size() == 9 && a[1] == QLatin1String("give");
    const bool result = (a.size() == 10 || a.size() == 11) && a[1] == QLatin1String("result");
    const bool cancel = a.size() >= 8 && a.size() <= 10 && a[1] == QLatin1String("cancel");
    const bool credit = (a.size() == 7 || a.size() == 8) && a[1] == QLatin1String("credit");
    const bool open = a.size() == 2 && a[1] == QLatin1String("open");
    if (open) {
        try {
            std::unique_ptr<db::Connection> c = db::Connection::open(a[0]);
            say(QStringLiteral("opened"));
            say(db::updateStandIn(*c) ? QStringLiteral("updated") : QStringLiteral("unchanged"));
            return 0;
        } catch (const db::Error& e) {
            say(QStringLiteral("error %1 %2: %3").arg(e.Number).arg(e.Source, e.Description));
            return 1;
        }
    }
    if (!charge && !give && !result && !cancel && !credit) {
        std::cerr << "usage: workstation FILE charge EMPLOYEE HOSPNUM IDNUM PATIENTTYPE DOCTOR\n"
                     "       workstation FILE give EMPLOYEE HOSPNUM IDNUM PATIENTTYPE DEPARTMENT ITEM QUANTITY\n"
                     "       workstation FILE result EMPLOYEE REFNUM HOSPNUM IDNUM REVENUE ITEM AMOUNT "
                     "READER [LINE]\n"
                     "       workstation FILE cancel EMPLOYEE HOSPNUM IDNUM REVENUE ITEM SLIP [LINE [late]]\n"
                     "       workstation FILE credit EMPLOYEE IDNUM ORNUMBER PATIENT ITEM [LINE]\n"
                     "       workstation FILE open\n";
        return 2;
    }
    try {
        const Save save = charge   ? chargeHandedOverRequests(a)
                          : give   ? giveFromStock(a)
                          : result ? resultCashLine(a)
                          : credit ? creditPaidLine(a)
                                   : cancelPostedLine(a);
        say(QStringLiteral("ready"));
        std::string go;
        std::getline(std::cin, go); // every workstation is ready: the saves start together
        try {
            say(QStringLiteral("won ") + save());
        } catch (const Refused& r) {
            say(QStringLiteral("refused ") + r.message);
        }
        return 0;
    } catch (const db::Error& e) {
        say(QStringLiteral("error %1 %2: %3").arg(e.Number).arg(e.Source, e.Description));
    } catch (const std::exception& e) {
        say(QStringLiteral("error ") + QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
