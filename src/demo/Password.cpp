// Password (and the module's user tables of Clinical_Area): the demo users with their passwords,
// access codes, menu rights and revenue access, the ward nurses and the audiometry staff.
#include "demo/Generator.h"

#include "core/modEncryption.h"

#include <sodium.h>

#include <cstring>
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
// The three tables below are indexed by the position of the user in kUsers. A new user needs an
// entry in each: a missing string would be a null pointer that users() then reads.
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

// The result is a self-contained text with the algorithm, its limits and a random salt, so it is
// the only thing to store for a later check. Because of the salt, users with the same password get
// different hashes, and the hashes change from run to run even with the same seed.
QString hashPassword(const char* password, const Options& o) {
    char out[crypto_pwhash_STRBYTES];
    // A result other than 0 means that the hash could not be computed, usually because the memory
    // limit from the options could not be allocated; the run then stops with an exception.
    if (crypto_pwhash_str(out, password, std::strlen(password), o.passwordOpsLimit, o.passwordMemLimit) != 0)
        throw std::runtime_error("demo: password hashing ran out of memory");
    return QString::fromLatin1(out);
}

} // namespace

// The array is static: callers must not free it and need the count to know where it ends. count
// may be null when only the first entries are wanted.
const DemoUser* demoUsers(int* count) {
    if (count)
        *count = kUserCount;
    return kUsers;
}

// Writes three groups of people: the demo users who sign in, the ward nurses and the
// medical-records staff. On the way it fills userRevenues_, nurses_ and audiometrists_; patients()
// turns userRevenues_ into the list of users who may charge each department, so this has to run
// first.
void Generator::users() {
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
    // The access rows store the department's name beside its code. The lookup below uses at(), so
    // a code in kAccess that data::departments lacks stops the run with an exception.
    std::map<QString, QString> departmentName;
    for (const auto& d : data::departments)
        departmentName[s(d.code)] = s(d.name);

    for (int u = 0; u < kUserCount; ++u) {
        const DemoUser& user = kUsers[u];
        const QString id = s(user.employeeId);
        master.add({id, hashPassword(user.password, o_), 0, db::Value(), s("A")});
        main.add({id, s("GC"), s(user.lastName), s(user.firstName), s(user.middleName), s("U1"), s(""),
                  s(user.position)});
        // The first user gets a second row, in department 00 with the right codes A1 and A2, so
        // one employee number can appear more than once in this table.
        if (u == 0)
            main.add({id, s("00"), s(user.lastName), s(user.firstName), s(user.middleName), s("A1"),
                      s("A2"), s(user.position)});
        fesk.add({id, s("GENERIC CHARGING"), s("U1")});
        // The access code is stored encrypted, not hashed like the password. The stored text
        // depends on the key and the start value in the options.
        const QString code = modEncryption::EncryptDecrypt(s("E"), o_.accessCodeKey, s(user.accessCode),
                                                           o_.accessCodeStartValue)
                                 .trimmed();
        module.add({id, s("GC"), code, kCanChangeSettings[u]});
        // The position in the string is the menu number less one. For user 1002, "1x01000000"
        // allows menus 1 and 4, writes no row for menu 2 and refuses the others up to 10.
        for (int m = 0; m < 10; ++m) {
            const char r = kMenuRights[u][m];
            if (r != 'x')
                menu.add({id, QString::number(m + 1), r == '1' ? 1 : 0});
        }
        // An entry has a fixed shape, so "PH:D" gives the department PH and the letter D at index
        // 3. Exactly one space may stand between entries, also where a string goes on in the next
        // source line: an empty entry would have no character to read at index 3.
        for (const QString& entry : s(kAccess[u]).split(QLatin1Char(' '))) {
            const QString rev = entry.left(2);
            const QChar letter = entry.at(3);
            access.add(
                {id, rev, departmentName.at(rev), QString(letter.toUpper()), letter.isUpper() ? 1 : 0});
            // Only an active setting other than N lets the user charge for the department in the
            // demo data. "NE:d" is stored as D with status 0 and "PA:N" as N with status 1;
            // neither makes the user a charger.
            if (letter.isUpper() && letter != QLatin1Char('N'))
                userRevenues_[id].push_back(rev);
        }
        // These positions are users 1003, 1005, 1007 and 1008. They depend on the order of kUsers,
        // so inserting a user in the middle shifts them.
        if (u == 2 || u == 4 || u == 6 || u == 7)
            medtech.add({id, s("1")});
    }
    // Ward nurses who send requests; they work in other modules and do not sign in here.
    for (int n = 0; n < 12; ++n) {
        // Numbers 2001 to 2012 stay clear of the demo users' numbers. The password hash is null,
        // and the nurses get no module, menu or access rows.
        const QString id = QString::number(2001 + n);
        master.add({id, db::Value(), 0, db::Value(), s("A")});
        main.add({id, s("NS"), s(r_.pick(data::lastNames)), s(r_.pick(data::femaleFirstNames)),
                  s(r_.pick(data::lastNames)), s("U1"), s(""), s("STAFF NURSE")});
        fesk.add({id, s("NURSING SERVICE"), s("U1")});
        nurses_.push_back(id);
    }
    // Medical-records staff, the department the staff picker lists; they do not sign in here either.
    const char* records[][4] = {{"3001", "BAUTISTA", "LORNA", "CRUZ"},
                                {"3002", "GARCIA", "RAMON", "DIAZ"},
                                {"3003", "MENDOZA", "TERESA", "LIM"},
                                {"3004", "VILLANUEVA", "JOSE", "REYES"}};
    // Like the nurses, these have a null password hash, but they are not kept in a member list:
    // nothing later in the run draws on them.
    for (const auto& e : records) {
        master.add({s(e[0]), db::Value(), 0, db::Value(), s("A")});
        main.add({s(e[0]), s("18"), s(e[1]), s(e[2]), s(e[3]), s("U1"), s(""), s("RECORDS CLERK")});
        fesk.add({s(e[0]), s("MEDICAL RECORDS"), s("U1")});
    }
    for (auto* t : {&master, &main, &fesk, &module, &menu, &access, &medtech})
        t->flush();

    // The menu numbers 1 to 10 are those that the positions in kMenuRights stand for. Menus 11 and
    // 12 are in the catalogue only and get no row per user.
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
        // The number is padded to two digits, giving A01 to A05. The same text goes into
        // audiometrists_, so that later rows can refer to a member of staff who exists in this
        // table.
        staff.add({QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')), name});
        audiometrists_.push_back(QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    staff.flush();
}

} // namespace demo
