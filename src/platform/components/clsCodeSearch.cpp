/*
 * Looks up doctors, dosages and billed items by code, or through a pick list, and copies the hit
 * into the record that belongs to its kind. SearchListing tries loadCode when SearchMode is set,
 * then Candidates, then the pick list, and passes the chosen code back to loadCode; Searcher stops
 * after loadCode. For item kinds both queries take their department condition from itemScope, so
 * the list and the exact look-up cover the same items. Connection must be set before a query runs,
 * and a record is meaningful only after a look-up of its kind returned true.
 */
#include "platform/components/clsCodeSearch.h"

#include "platform/components/PickList.h"

namespace Vistrel {

namespace {

const QString Source = QStringLiteral("Vistrel.clsCodeSearch");

// The examination kinds and the department whose item list each one searches.
struct ExamKind {
    int kind;
    const char* revenue;
    const char* title;
};
// A kind added here also needs a case in setExamRecord, which throws for a kind it has no record
// for.
constexpr ExamKind examKinds[] = {
    {csAudiometry, "AU", "Audiometry Examinations"},
    {csCTScan, "CT", "CT Scan Examinations"},
    {csHeartStation, "HS", "Heart Station Examinations"},
    {csLaboratory, "LB", "Laboratory Examinations"},
    {csNuclear, "NU", "Nuclear Medicine Examinations"},
    {csPhysicalTherapy, "PT", "Physical Therapy Examinations"},
    {csPulmonary, "PA", "Pulmonary Examinations"},
    {csUltrasound, "US", "Ultrasound Examinations"},
    {csXRay, "XR", "X-Ray Examinations"},
};

// Returns nullptr for kinds without a fixed department, csOtherRevenue among them; callers use
// that to tell the two sorts apart.
const ExamKind* examKind(int kind) {
    for (const ExamKind& k : examKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

bool isItemKind(int kind) {
    return kind == csOtherRevenue || examKind(kind) != nullptr;
}

[[noreturn]] void unknownKind(int kind) {
    throw db::Error(5, Source, QStringLiteral("Unknown look-up kind %1.").arg(kind));
}

// setExamRecord reads these by position, so their order must stay RateA to RateJ.
const char* const RateColumns =
    "x.RateA, x.RateB, x.RateC, x.RateD, x.RateE, x.RateF, x.RateG, x.RateH, x.RateI, x.RateJ";

// The item list of one department (or, for an empty department of kind 21, of all of them).
struct ItemQuery {
    QString where;
    db::Params params;
};

// The where text always holds a condition, 1 = 1 when no department applies, so callers can append
// AND directly. Its parameters come first in params, and otherSection has no effect on examination
// kinds.
ItemQuery itemScope(int kind, const QString& otherSection) {
    if (const ExamKind* k = examKind(kind))
        return {QStringLiteral("x.RevenueID = ?"), {QString::fromLatin1(k->revenue)}};
    const QString section = otherSection.trimmed();
    if (section.isEmpty()) return {QStringLiteral("1 = 1"), {}};
    return {QStringLiteral("x.RevenueID = ?"), {section}};
}

// Cruz, Ana and M give "Cruz, Ana M"; a blank first or middle name is left out with its separator.
QString fullName(const db::Recordset& rs) {
    QString name = rs.Fields("LastName").toString().trimmed();
    const QString first = rs.Fields("FirstName").toString().trimmed();
    const QString middle = rs.Fields("MiddleName").toString().trimmed();
    if (!first.isEmpty()) name += ", " + first;
    if (!middle.isEmpty()) name += " " + middle;
    return name;
}

} // namespace

// The match is exact: "B" gives RateB, while "b", "AB" and an empty text give a default Money.
Money clsItemRates::Rate(const QString& roomClass) const {
    if (roomClass.size() != 1) return {};
    switch (roomClass.at(0).unicode()) {
    case 'A': return RateA;
    case 'B': return RateB;
    case 'C': return RateC;
    case 'D': return RateD;
    case 'E': return RateE;
    case 'F': return RateF;
    case 'G': return RateG;
    case 'H': return RateH;
    case 'I': return RateI;
    case 'J': return RateJ;
    default: return {};
    }
}

db::Connection& clsCodeSearch::connection() const {
    if (!Connection) throw db::Error(91, Source, "The code search has no connection.");
    return *Connection;
}

void clsCodeSearch::Initialize_Classes() {
    DoctorRecord = {};
    DosageRecord = {};
    AudioExamRecord = {};
    CTExamRecord = {};
    HSExamRecord = {};
    LABExamRecord = {};
    NuclearExamRecord = {};
    OtherRevenueRecord = {};
    PTExamRecord = {};
    RTSExamRecord = {};
    UltraSoundRecord = {};
    XRayExamRecord = {};
    initialized_ = true;
}

std::vector<QStringList> clsCodeSearch::Candidates(const QString& text, int kind) const {
    const QString t = text.trimmed();
    // For "xr" the code pattern is xr% and the name pattern %xr%; an empty text gives % and %%,
    // which match every code and name that is not null.
    const QString codeLike = components::likePattern(t, false);
    const QString nameLike = components::likePattern(t, true);
    db::Recordset rs;
    if (kind == csDoctor) {
        rs = connection().open(
            "SELECT DoctorID, LastName, FirstName, MiddleName, Specialization FROM Build_File..tbCoDoctor "
            "WHERE coalesce(Status, 'A') = 'A' AND (DoctorID LIKE ? ESCAPE '\\' OR LastName LIKE ? ESCAPE '\\' "
            "OR FirstName LIKE ? ESCAPE '\\') ORDER BY LastName, FirstName, MiddleName",
            {codeLike, nameLike, nameLike});
    } else if (kind == csDosage) {
        rs = connection().open("SELECT DosageID, Description, Frequency FROM Build_File..tbCoDosage "
                               "WHERE DosageID LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\' "
                               "ORDER BY Description",
                               {codeLike, nameLike});
    } else if (isItemKind(kind)) {
        ItemQuery q = itemScope(kind, OtherSectionID);
        q.params.push_back(codeLike);
        q.params.push_back(nameLike);
        rs = connection().open("SELECT x.ItemID, x.Description FROM Billing..tbBillExamListing x WHERE " + q.where +
                                   " AND coalesce(x.Status, 'A') = 'A' AND (x.ItemID LIKE ? ESCAPE '\\' OR "
                                   "x.Description LIKE ? ESCAPE '\\') ORDER BY x.Description, x.ItemID",
                               q.params);
    } else {
        unknownKind(kind);
    }
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Column 0 must be the code, because the pick list returns it and SearchListing hands it
        // to loadCode.
        if (kind == csDoctor)
            rows.push_back({rs.Fields(0).toString(), fullName(rs), rs.Fields("Specialization").toString()});
        else if (kind == csDosage)
            rows.push_back({rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString()});
        else
            rows.push_back({rs.Fields(0).toString(), rs.Fields(1).toString()});
    }
    return rows;
}

// Matches the whole code and copies only the first row. When it returns false, the kind's record
// still holds what it held before, so callers must test the result before reading it.
bool clsCodeSearch::loadCode(const QString& code, int kind) {
    if (code.isEmpty()) return false;
    if (kind == csDoctor) {
        db::Recordset rs = connection().open("SELECT DoctorID, LastName, FirstName, MiddleName FROM "
                                             "Build_File..tbCoDoctor WHERE DoctorID = ? AND coalesce(Status, 'A') = 'A'",
                                             {code});
        if (rs.Eof()) return false;
        DoctorRecord.ResultCode = rs.Fields("DoctorID").toString();
        DoctorRecord.LastName = rs.Fields("LastName").toString();
        DoctorRecord.FirstName = rs.Fields("FirstName").toString();
        DoctorRecord.MiddleName = rs.Fields("MiddleName").toString();
        return true;
    }
    if (kind == csDosage) {
        db::Recordset rs = connection().open(
            "SELECT DosageID, Frequency, Description FROM Build_File..tbCoDosage WHERE DosageID = ?", {code});
        if (rs.Eof()) return false;
        DosageRecord.ResultCode = rs.Fields("DosageID").toString();
        DosageRecord.Frequency = rs.Fields("Frequency").toString();
        DosageRecord.Description = rs.Fields("Description").toString();
        return true;
    }
    if (!isItemKind(kind)) unknownKind(kind);
    ItemQuery q = itemScope(kind, OtherSectionID);
    q.params.push_back(code);
    const bool lab = kind == csLaboratory;
    // Rates must start at column 2, after ItemID and Description; LabSectionID goes behind them so
    // that positions stay the same for all item kinds. The LEFT JOIN keeps a laboratory item that
    // has no tbcoLabExam row. If a code occurs under several departments and none is set, the
    // ORDER BY makes the lowest RevenueID the one loaded.
    db::Recordset rs = connection().open(
        QStringLiteral("SELECT x.ItemID, x.Description, ") + RateColumns +
            (lab ? QStringLiteral(", l.LabSectionID FROM Billing..tbBillExamListing x LEFT JOIN "
                                  "Build_File..tbcoLabExam l ON l.LabExamID = x.ItemID WHERE ")
                 : QStringLiteral(" FROM Billing..tbBillExamListing x WHERE ")) +
            q.where + " AND x.ItemID = ? AND coalesce(x.Status, 'A') = 'A' ORDER BY x.RevenueID",
        q.params);
    if (rs.Eof()) return false;
    setExamRecord(kind, rs);
    return true;
}

void clsCodeSearch::setExamRecord(int kind, const db::Recordset& rs) {
    const QString name = rs.Fields("Description").toString();
    auto fill = [&](clsItemRates& r) {
        r.ResultCode = rs.Fields("ItemID").toString();
        // rates[0] to rates[9] pair with columns 2 to 11 of loadCode's query, so RateC, at index
        // 2, comes from column 4.
        Money* rates[] = {&r.RateA, &r.RateB, &r.RateC, &r.RateD, &r.RateE,
                          &r.RateF, &r.RateG, &r.RateH, &r.RateI, &r.RateJ};
        for (int i = 0; i < 10; ++i)
            *rates[i] = rs.Fields(2 + i).toMoney();
    };
    switch (kind) {
    case csAudiometry: fill(AudioExamRecord); AudioExamRecord.AudioExam = name; break;
    case csCTScan: fill(CTExamRecord); CTExamRecord.ctExam = name; break;
    case csHeartStation: fill(HSExamRecord); HSExamRecord.hsExam = name; break;
    case csLaboratory:
        fill(LABExamRecord);
        LABExamRecord.LabExam = name;
        // This column is selected only for csLaboratory, so no other case may read it.
        LABExamRecord.LabSectionID = rs.Fields("LabSectionID").toString();
        break;
    case csNuclear: fill(NuclearExamRecord); NuclearExamRecord.nuclearExam = name; break;
    case csOtherRevenue: fill(OtherRevenueRecord); OtherRevenueRecord.OtherRevenue = name; break;
    case csPhysicalTherapy: fill(PTExamRecord); PTExamRecord.PTExam = name; break;
    case csPulmonary: fill(RTSExamRecord); RTSExamRecord.RtsExam = name; break;
    case csUltrasound: fill(UltraSoundRecord); UltraSoundRecord.UltraExam = name; break;
    case csXRay: fill(XRayExamRecord); XRayExamRecord.XrayExam = name; break;
    default: unknownKind(kind);
    }
}

bool clsCodeSearch::Searcher(const QString& text, int kind) {
    // Checked before loadCode, which returns false for an empty code without looking at the kind;
    // an unknown kind would otherwise pass for a failed search.
    if (kind != csDoctor && kind != csDosage && !isItemKind(kind)) unknownKind(kind);
    return loadCode(text.trimmed(), kind);
}

bool clsCodeSearch::SearchListing(const QString& text, int kind) {
    if (kind != csDoctor && kind != csDosage && !isItemKind(kind)) unknownKind(kind);
    const QString t = text.trimmed();
    // An exact code skips the list; an empty text never counts as a code, so it goes on to the
    // candidates.
    if (SearchMode && loadCode(t, kind)) return true;
    // Asked once up front so that no empty window opens; the list then gets its rows through the
    // callback below.
    if (Candidates(t, kind).empty()) return false;

    components::PickListRequest request;
    request.searchText = t;
    request.rows = [this, kind](const QString& typed) { return Candidates(typed, kind); };
    if (kind == csDoctor) {
        request.title = "Doctors";
        request.headers = QStringList{"Code", "Name", "Specialization"};
        request.widths = {900, 3600, 2100};
    } else if (kind == csDosage) {
        request.title = "Dosages";
        request.headers = QStringList{"Code", "Description", "Frequency"};
        request.widths = {900, 4200, 1500};
    } else {
        // Doctor and dosage are handled above and unknown kinds have thrown, so a null here can
        // only mean csOtherRevenue.
        const ExamKind* k = examKind(kind);
        request.title = k ? QString::fromLatin1(k->title) : QStringLiteral("Other Revenues");
        request.headers = QStringList{"Code", "Description"};
        request.widths = {1200, 5400};
    }
    const std::optional<QString> chosen = components::pick(request);
    // The list returns only a code, so the record is loaded here; an item gone by then gives
    // false.
    return chosen && loadCode(*chosen, kind);
}

} // namespace Vistrel
