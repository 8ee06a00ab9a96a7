#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Vistrel {

// The look-up kinds of the component (the number a caller passes to SearchListing).
enum CodeSearchKind : int {
    csDoctor = 1,
    csAudiometry = 12,
    csCTScan = 14,
    csDosage = 16,
    csHeartStation = 17,
    csLaboratory = 18,
    csNuclear = 20,
    csOtherRevenue = 21,
    csPhysicalTherapy = 23,
    csPulmonary = 25,
    csUltrasound = 27,
    csXRay = 29,
};

// What a record of an examination or service holds besides its name: its code and its price for each
// room class ("A" to "J").
struct clsItemRates {
    QString ResultCode;
    Money RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ;
    // The rate of a room-class letter; 0 for any other text.
    Money Rate(const QString& roomClass) const;
};

struct clsDoctor {
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};
struct clsDosage {
    QString ResultCode;
    QString Frequency;
    QString Description;
};
struct clsAudioExam : clsItemRates {
    QString AudioExam;
};
struct clsCTExam : clsItemRates {
    QString ctExam;
};
struct clsHSExam : clsItemRates {
    QString hsExam;
};
struct clsLabExam : clsItemRates {
    QString LabExam;
    QString LabSectionID;
};
struct clsNuclearExam : clsItemRates {
    QString nuclearExam;
};
struct clsOtherRevenue : clsItemRates {
    QString OtherRevenue;
};
struct clsPTExam : clsItemRates {
    QString PTExam;
};
struct clsRTSExam : clsItemRates {
    QString RtsExam;
};
struct clsUltraSound : clsItemRates {
    QString UltraExam;
};
struct clsXRayExam : clsItemRates {
    QString XrayExam;
};

// The code-search component: finds doctors, examinations, other revenues and dosages by their code,
// or lets the user choose one from a list searched by code or name. Every look-up runs on the
// program's one connection.
class clsCodeSearch {
public:
    // Where the hospital's shared services run; the embedded database needs none.
    QString MTS_Server;
    // True: a text that is an item's code finds that item at once. False: the list always opens.
    bool SearchMode = false;
    // The department whose items a kind-21 search covers (all departments when empty).
    QString OtherSectionID;
    db::Connection* Connection = nullptr;

    // Empties the records of every kind.
    void Initialize_Classes();
    bool initialized() const { return initialized_; }

    // Finds an item of the kind for the text: with SearchMode set, the item whose code the text is
    // (blanks around it ignored); otherwise, or when no code matches, the item the user chooses from
    // the list of the items whose code begins with the text or whose name holds it (all items for an
    // empty text). True when an item was found or chosen: the record of the kind then describes it.
    // False, without a list, when nothing matches; false when the user leaves the list.
    bool SearchListing(const QString& text, int kind);
    // Finds the item whose code the text is, without a list.
    bool Searcher(const QString& text, int kind);

    // The rows the list of a kind shows for a text: code first, then the name and what else the list
    // shows, ordered by name. No list is shown.
    std::vector<QStringList> Candidates(const QString& text, int kind) const;

    clsDoctor DoctorRecord;
    clsDosage DosageRecord;
    clsAudioExam AudioExamRecord;
    clsCTExam CTExamRecord;
    clsHSExam HSExamRecord;
    clsLabExam LABExamRecord;
    clsNuclearExam NuclearExamRecord;
    clsOtherRevenue OtherRevenueRecord;
    clsPTExam PTExamRecord;
    clsRTSExam RTSExamRecord;
    clsUltraSound UltraSoundRecord;
    clsXRayExam XRayExamRecord;

private:
    db::Connection& connection() const;
    // Loads the record of the kind from the item whose code is `code`; false when there is none.
    bool loadCode(const QString& code, int kind);
    void setExamRecord(int kind, const db::Recordset& rs);

    bool initialized_ = false;
};

} // namespace Vistrel
