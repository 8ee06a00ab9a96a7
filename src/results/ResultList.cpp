#include "results/ResultList.h"

#include "platform/components/PickList.h"
#include "platform/db/SqliteConnection.h"

namespace results {

namespace {

QString text(const db::Value& v) {
    return v.toString();
}

// The transaction date as the list shows it: year-month-day with the 24-hour time.
QString transDateText(const db::Value& v) {
    if (v.type() == db::Value::Type::DateTime || !v.isoDateTime().isEmpty())
        return v.isoDateTime();
    return v.toString();
}

// "LAST,  FIRST  MIDDLE", as the list's first column shows a name.
QString patientName(const db::Value& last, const db::Value& first, const db::Value& middle) {
    return text(last) + QStringLiteral(",  ") + text(first) + QStringLiteral("  ") + text(middle);
}

// The user's granted revenues, as a list for IN.
QString grantedRevenues(const ListFilter& f, db::Params& params) {
    params.emplace_back(f.EmployeeCode);
    return QStringLiteral("(SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a WHERE a.UserID = ? AND a.Status = 1)");
}

// The conditions of the search, the chosen revenue and the user's granted revenues, for one part of
// the statement whose table is `t` and whose patient master is `p`. `awaiting` names the count of the
// awaiting-result table that holds the part's rows (none for written results).
QString filterSql(const ListFilter& f, const QString& t, const QString& awaiting, db::Params& params) {
    QString sql;
    const QString search = f.SearchText.trimmed();
    if (f.SearchByChosen && !f.SearchText.isEmpty()) {
        if (f.SearchKind == QLatin1String("2")) {
            const QString pattern = components::likePattern(search, false);
            sql += QStringLiteral(" AND p.LastName LIKE ? ESCAPE '\\'");
            params.emplace_back(pattern);
            if (!awaiting.isEmpty()) {
                // Only the patients of the name with rows of the part awaiting a result in the user's
                // revenues are looked up, not every patient of the name.
                sql += QStringLiteral(" AND p.HospNum IN (SELECT w.HospNum FROM Clinical_Area..tbGenericAwaitingResult w"
                                      " WHERE w.LastName LIKE ? ESCAPE '\\' AND w.%1 > 0 AND w.RevenueID IN ")
                           .arg(awaiting);
                params.emplace_back(pattern);
                sql += grantedRevenues(f, params);
                if (!f.RevenueID.isEmpty()) {
                    sql += QStringLiteral(" AND w.RevenueID = ?");
                    params.emplace_back(f.RevenueID);
                }
                sql += QLatin1Char(')');
            }
        } else if (f.SearchKind == QLatin1String("3")) {
            sql += QStringLiteral(" AND %1.IdNum = ?").arg(t);
            params.emplace_back(search);
        } else if (f.SearchKind == QLatin1String("4")) {
            sql += QStringLiteral(" AND %1.HospNum = ?").arg(t);
            params.emplace_back(search);
        }
    }
    if (!f.RevenueID.isEmpty()) {
        sql += QStringLiteral(" AND %1.RevenueID = ?").arg(t);
        params.emplace_back(f.RevenueID);
    }
    sql += QStringLiteral(" AND %1.RevenueID IN ").arg(t) + grantedRevenues(f, params);
    return sql;
}

QStringList rowTexts(const std::vector<db::Value>& v) {
    QStringList row;
    row.reserve(ListColumnCount);
    row << patientName(v[0], v[1], v[2]);
    for (int c = colFirstName; c < ListColumnCount; ++c)
        row << (c == colTransDate ? transDateText(v[static_cast<std::size_t>(c)])
                                  : text(v[static_cast<std::size_t>(c)]));
    return row;
}

} // namespace

std::vector<Revenue> LoadRevenueList(db::Connection& conn, const QString& employeeCode) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT DISTINCT RevenueID, RevenueName FROM Clinical_Area..tbGenericAccess"
                                                " WHERE UserID = ? ORDER BY RevenueName"),
                                 {employeeCode});
    std::vector<Revenue> revenues;
    for (const auto& r : rs.rows())
        revenues.push_back({text(r[0]), text(r[1])});
    return revenues;
}

QString SearchKindOf(const QString& entry, const QString& current) {
    if (entry == QLatin1String("Last Name"))
        return QStringLiteral("2");
    if (entry == QLatin1String("Admission No."))
        return QStringLiteral("3");
    if (entry == QLatin1String("Hospital No."))
        return QStringLiteral("4");
    return current;
}

QString ListStatement(const ListFilter& f, db::Params& params) {
    // The master table's name comes from the shared state as text; only the module's own is joined.
    if (f.MasterTable.compare(MasterTableName, Qt::CaseInsensitive) != 0)
        throw db::Error(-2147217865, QStringLiteral("Result list"),
                        QStringLiteral("Invalid object name '%1'.").arg(f.MasterTable));
    // Without a search by number the patients' name index leads, so that the rows come in name order as
    // they are read and the first screen shows before the rest is read; a number search starts from it.
    const bool byNumber = f.SearchByChosen && !f.SearchText.isEmpty() &&
                          (f.SearchKind == QLatin1String("3") || f.SearchKind == QLatin1String("4"));
    auto from = [byNumber](const QString& table, const QString& t) {
        return byNumber ? QStringLiteral(" FROM %1 %2 JOIN Patient_Data..tbMaster p ON p.HospNum = %2.HospNum")
                              .arg(table, t)
                        : QStringLiteral(" FROM Patient_Data..tbMaster p CROSS JOIN %1 %2").arg(table, t);
    };
    // By admission number the charges are found by that number's index; the status ("+" keeps it off the
    // index) then only filters the patient's few rows, instead of leading through every row awaiting.
    const bool byIdNum = byNumber && f.SearchKind == QLatin1String("3");
    const QString status = byIdNum ? QStringLiteral("+g.RecordStatus") : QStringLiteral("g.RecordStatus");
    auto patientOf = [byNumber](const QString& t) {
        return byNumber ? QString() : QStringLiteral(" AND %1.HospNum = p.HospNum").arg(t);
    };
    const QString charged = QStringLiteral(
                                "SELECT p.LastName, p.FirstName, p.MiddleName, g.RevenueID, x.Description, g.TransDate,"
                                " g.ItemID, g.Quantity, g.PatientType, g.HospNum, g.IdNum, g.UserID, g.RefNum,"
                                " g.ResultID, g.Amount, NULL AS TransNum") +
                            from(MasterTableName, QStringLiteral("g")) +
                            QStringLiteral(" JOIN Billing..tbBillExamListing x ON x.RevenueID = g.RevenueID"
                                           " AND x.ItemID = g.ItemID");
    QString sql;
    // The awaiting conditions are written as the stand-in's indexes of the rows awaiting a result state
    // them, so that a name search looks each patient up in those small indexes.
    if (f.Mode == QLatin1String("Entry")) {
        sql = charged + QStringLiteral(" WHERE ") + status + QStringLiteral(" = 'X'") +
              patientOf(QStringLiteral("g")) +
              filterSql(f, QStringLiteral("g"), QStringLiteral("Charges"), params);
        sql += QStringLiteral(" UNION ALL"
                              " SELECT p.LastName, p.FirstName, p.MiddleName, c.RevenueID, x.Description, c.TransDate,"
                              " c.ItemID, c.Quantity, 'C', c.HospNum, c.IdNum, c.UserID, c.RefNum, '', c.Amount,"
                              " c.TransNum") +
               from(QStringLiteral("Billing..tbCashAssessment"), QStringLiteral("c")) +
               QStringLiteral(" JOIN Billing..tbBillExamListing x ON x.RevenueID = c.RevenueID AND x.ItemID = c.ItemID"
                              " WHERE c.RefNum LIKE 'GC%' AND c.ORNumber IS NOT NULL AND c.ORNumber <> ''"
                              " AND c.RecordStatus = '1' AND c.GCResultID IS NULL") +
               patientOf(QStringLiteral("c")) + filterSql(f, QStringLiteral("c"), QStringLiteral("CashRows"), params);
    } else {
        sql = charged + QStringLiteral(" WHERE ") + status +
              QStringLiteral(" = 'W' AND g.ResultID IS NOT NULL") + patientOf(QStringLiteral("g")) +
              filterSql(f, QStringLiteral("g"), QString(), params);
    }
    return sql + QStringLiteral(" ORDER BY 1, 2, 3");
}

// Makes each row into the grid's texts as it is read, and keeps the line behind it when asked.
class ListRows::Reader final : public db::RowReader {
  public:
    Reader(std::vector<QStringList>& rows, std::vector<QString>* lines) : rows_(rows), lines_(lines) {}
    void columns(const QStringList&) override {}
    void row(std::vector<db::Value>& values) override {
        rows_.push_back(rowTexts(values));
        if (lines_)
            lines_->push_back(text(values[ListColumnCount]));
    }

  private:
    std::vector<QStringList>& rows_;
    std::vector<QString>* lines_;
};

ListRows::ListRows(db::Connection& conn, const ListFilter& filter) {
    db::Params params;
    const QString sql = ListStatement(filter, params);
    parts_ = db::openInParts(conn, sql, params);
}

ListRows::~ListRows() = default;

bool ListRows::readMore(qsizetype count, std::vector<QStringList>& rows, std::vector<QString>* lines) {
    Reader reader(rows, lines);
    return parts_->read(count, reader);
}

std::vector<QStringList> LoadList(db::Connection& conn, const ListFilter& filter, std::vector<QString>* lines) {
    ListRows list(conn, filter);
    std::vector<QStringList> rows;
    while (list.readMore(1 << 20, rows, lines)) {
    }
    return rows;
}

ResultWindow WindowFor(const QString& revenueID, const QString& itemID) {
    if (revenueID == QLatin1String("HC") && (itemID == QLatin1String("846") || itemID == QLatin1String("847")))
        return ResultWindow::EarCare;
    if (revenueID == QLatin1String("EG"))
        return ResultWindow::EarCare;
    if (revenueID == QLatin1String("MG"))
        return ResultWindow::EMG;
    return ResultWindow::Template;
}

Dispatch DispatchOf(const QStringList& row, const QString& mode) {
    auto col = [&row](int c) { return c < row.size() ? row[c].trimmed() : QString(); };
    Dispatch d;
    d.ResultDeptCode = col(colRevenueID);
    d.ResultItemID = col(colItemID);
    d.Patient = {col(colHospNum), col(colIdNum), col(colPatientName), col(colType)};
    d.ResultAmount = col(colAmount);
    d.RefNum = col(colRefNum);
    d.ResultInquiryMode = mode != QLatin1String("Entry");
    d.SelectedResultID = d.ResultInquiryMode ? col(colResultID) : QStringLiteral("NEW");
    d.Window = WindowFor(d.ResultDeptCode, d.ResultItemID);
    return d;
}

std::optional<TemplatePatient> ReadTemplatePatient(db::Connection& conn, const QString& hospNum,
                                                   const QString& idNum) {
    const bool visit = idNum.endsWith(QLatin1Char('B'));
    // The visit form needs the visit; the admission form shows the patient even without one.
    const QString sql =
        visit ? QStringLiteral(
                    "SELECT DISTINCT m.LastName, m.FirstName, m.MiddleName, ad.Town, m.BirthDate, m.Sex, m.Age,"
                    " cs.CivilStatus, v.DoctorID1 AS DoctorID, d.DoctorID AS DrFound, d.LastName AS DrLastName,"
                    " d.FirstName AS DrFirstName, coalesce(co.Company, 'PERSONAL') AS Company, 'OPD' AS RoomID,"
                    " v.AdmDate"
                    " FROM Patient_Data..tbMaster m"
                    " JOIN Clinical_Area..tbGenericMaster g ON g.HospNum = m.HospNum"
                    " JOIN Patient_Data..tbOutPatient v ON v.IdNum = g.IdNum"
                    " LEFT JOIN Build_File..tbCoAddress ad ON ad.Zipcode = m.Zipcode"
                    " LEFT JOIN Build_File..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatus"
                    " LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = v.DoctorID1"
                    " LEFT JOIN Build_File..tbCoCompany co ON co.AccountNum = v.AccountNum"
                    " WHERE m.HospNum = ? AND g.IdNum = ?")
              : QStringLiteral(
                    "SELECT DISTINCT m.LastName, m.FirstName, m.MiddleName, ad.Town, m.BirthDate, m.Sex, m.Age,"
                    " cs.CivilStatus, a.AttendingDr1 AS DoctorID, d.DoctorID AS DrFound, d.LastName AS DrLastName,"
                    " d.FirstName AS DrFirstName, coalesce(co.Company, 'PERSONAL') AS Company,"
                    " coalesce(a.RoomID, '') AS RoomID, a.AdmDate"
                    " FROM Patient_Data..tbMaster m"
                    " LEFT JOIN Clinical_Area..tbGenericMaster g ON g.HospNum = m.HospNum"
                    " LEFT JOIN Patient_Data..tbPatient a ON a.IdNum = g.IdNum"
                    " LEFT JOIN Build_File..tbCoAddress ad ON ad.Zipcode = m.Zipcode"
                    " LEFT JOIN Build_File..tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatus"
                    " LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = a.AttendingDr1"
                    " LEFT JOIN Build_File..tbCoCompany co ON co.AccountNum = a.AccountNum"
                    " WHERE m.HospNum = ? AND g.IdNum = ?");
    db::Recordset rs = conn.open(sql, {hospNum, idNum});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    auto f = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString(); };
    TemplatePatient p;
    p.LastName = f("LastName");
    p.FirstName = f("FirstName");
    p.MiddleName = f("MiddleName");
    p.Address = f("Town");
    p.Dob = f("BirthDate");
    p.Sex = f("Sex");
    p.Age = f("Age");
    p.Status = f("CivilStatus");
    p.DoctorID = f("DoctorID");
    if (!rs.Fields(QStringLiteral("DrFound")).isNull())
        p.AttendingDr = QStringLiteral("DR.") + f("DrLastName") + QStringLiteral(", ") + f("DrFirstName");
    p.CompanyName = f("Company");
    p.Room = f("RoomID");
    p.DateAdmitted = f("AdmDate");
    return p;
}

} // namespace results
