#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace demo {

struct Options {
    std::uint32_t seed = 20261214;
    // Patients in the master file; admissions, visits and charges grow with it
    // (about eleven charge lines per patient: a million patients make some ten million lines).
    int patients = 5000;
    // The day the hospital is generated on: admissions, requests and notices are dated around it.
    QDate today = QDate::currentDate();
    // The access-code cipher's settings the demo users' access codes are stored with: the demo
    // hospital's own, not the program's.
    QString accessCodeKey = QStringLiteral("HOSPITALGCKEY"); // 13 upper-case letters
    int accessCodeStartValue = 0xA7;                         // one byte
    // Password hashing effort for the demo users (kept moderate so the demo builds in seconds).
    unsigned long long passwordOpsLimit = 2;
    std::size_t passwordMemLimit = 8u * 1024u * 1024u;
};

// A demo user: employee code, password and access code (they exist only in the demo database).
struct DemoUser {
    const char* employeeId;
    const char* password;
    const char* accessCode;
    const char* lastName;
    const char* firstName;
    const char* middleName;
    const char* position;
};
// The ten demo users.
const DemoUser* demoUsers(int* count);

// Counts of what generate() wrote.
struct Summary {
    long long patients = 0;
    long long admissions = 0;
    long long visits = 0;
    long long chargeLines = 0;
};

// Fills the stand-in's tables (built with db::loadStandIn) with a believable hospital, in one transaction.
Summary generate(db::Connection& connection, const Options& options = {});

// Builds a new demo database file: the stand-in's tables, procedures and functions, then the hospital.
// An existing file is replaced.
Summary createDemoDatabase(const QString& file, const Options& options = {});

// Writes the cipher settings the demo users' access codes were stored with where the program reads its
// deployment settings, so that the access-code box works with the demo database out of the box.
void writeDeploymentSettings(const Options& options = {});

} // namespace demo
