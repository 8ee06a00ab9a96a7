#pragma once

#include <QStringList>

#include <memory>
#include <vector>

namespace db {
class Connection;
class PartialResult;
}

// The patient list's work, free of widgets.
namespace PatientSearch {

// Patient type of the chosen option: "I" in-patient, else "O" out-patient, else "C" cash patient;
// empty when none is chosen.
QString PatientTypeOf(bool inPatient, bool outPatient, bool cash);

// Runs Clinical_Area..spGeneric_GetPatient with the type and the three box texts exactly as typed;
// the rows come back in the procedure's order, each as the list shows it: hospital #, admission #
// (the admission, or the out-patient visit ending in "B"), patient name, admission date and billing
// date, a null as an empty text. A failure raises db::Error.
std::vector<QStringList> Search(db::Connection& conn, const QString& patientType, const QString& lastName,
                                   const QString& hospitalNum, const QString& admissionNum);

// A search whose rows are read a part at a time, so that the list shows its first rows before the rest
// is read. The rows are those Search gives, in the same order.
class Results {
  public:
    Results(db::Connection& conn, const QString& patientType, const QString& lastName, const QString& hospitalNum,
            const QString& admissionNum);
    ~Results();
    // Appends up to `count` more rows to `rows`; true while rows may remain. A failure raises db::Error.
    bool readMore(qsizetype count, std::vector<QStringList>& rows);

  private:
    std::unique_ptr<db::PartialResult> parts_;
    int col_[5] = {-1, -1, -1, -1, -1};
    class Reader;
};

} // namespace PatientSearch
