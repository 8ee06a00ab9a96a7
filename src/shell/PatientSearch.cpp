/*
 * Runs the patient procedure and turns its rows into lists of five texts. Results starts the
 * procedure in its constructor and holds the partial result; each readMore call lends it a
 * short-lived Reader that appends to the caller's rows. Search drains the same class in a loop, so
 * both ways give the same rows.
 */
#include "shell/PatientSearch.h"

#include "platform/db/Connection.h"

namespace PatientSearch {

QString PatientTypeOf(bool inPatient, bool outPatient, bool cash) {
    if (inPatient)
        return QStringLiteral("I");
    if (outPatient)
        return QStringLiteral("O");
    if (cash)
        return QStringLiteral("C");
    return {};
}

// Makes each row into the list's texts as it is read, without a recordset holding them all as well.
class Results::Reader final : public db::RowReader {
  public:
    // Both arguments are held by reference: the column positions belong to Results and so outlast
    // this reader, which lives for one readMore call.
    Reader(int (&col)[5], std::vector<QStringList>& rows) : col_(col), rows_(rows) {}

    void columns(const QStringList& names) override {
        // The columns found by name once (an unknown one raises), not on every row.
        static constexpr const char16_t* Names[5] = {u"hospital #", u"Admission #", u"Patient Name",
                                                     u"admission date", u"Billing Date"};
        for (int k = 0; k < 5; ++k) {
            const QString name = QString::fromUtf16(Names[k]);
            // -1 marks a column not found. The error for it is raised by row(), so a result
            // without rows passes even when a column is missing.
            col_[k] = -1;
            for (int i = 0; i < names.size(); ++i)
                if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                    col_[k] = i;
                    break;
                }
        }
    }
    void row(std::vector<db::Value>& values) override {
        QStringList texts;
        texts.reserve(5);
        // The order of Names fixes the order of the texts, whatever order the procedure returns
        // its columns in.
        for (int c : col_) {
            if (c < 0)
                throw db::Error(3265, "ADODB.Recordset",
                                "Item cannot be found in the collection corresponding to the requested name or "
                                "ordinal.");
            texts.push_back(values[static_cast<std::size_t>(c)].toString());
        }
        rows_.push_back(std::move(texts));
    }

  private:
    int (&col_)[5];
    std::vector<QStringList>& rows_;
};

Results::Results(db::Connection& conn, const QString& patientType, const QString& lastName,
                 const QString& hospitalNum, const QString& admissionNum)
    : parts_(conn.execInParts(QStringLiteral("Clinical_Area..spGeneric_GetPatient"),
                              {patientType, lastName, hospitalNum, admissionNum})) {}

Results::~Results() = default;

bool Results::readMore(qsizetype count, std::vector<QStringList>& rows) {
    Reader reader(col_, rows);
    return parts_->read(count, reader);
}

std::vector<QStringList> Search(db::Connection& conn, const QString& patientType, const QString& lastName,
                                const QString& hospitalNum, const QString& admissionNum) {
    Results results(conn, patientType, lastName, hospitalNum, admissionNum);
    std::vector<QStringList> rows;
    // Each pass asks for up to 1,048,576 rows; the body is empty because readMore itself appends
    // to rows.
    while (results.readMore(1 << 20, rows)) {
    }
    return rows;
}

} // namespace PatientSearch
