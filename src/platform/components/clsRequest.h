#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace Obrelan {

// The nursing-request component: a patient's processed, pending and resulted requests.
class clsRequest {
public:
    // The program's one connection, on which the requests are read.
    db::Connection* Connection = nullptr;

    // The requests of the admission or visit of one kind: "1" processed, "2" pending, "3" with
    // results; newest first. Kinds "1" and "3" give the fields "ITEM DESCRIPTION", "QTY", "DEPT",
    // "REQUEST DATE/TIME", "Code", "REQUESTED BY", "PROCESS DATE/TIME", "PROCESSED BY",
    // "RESULT DATE/TIME", "RESULT BY" and "remarks"; kind "2" gives the pending request's description,
    // quantity, department, request time, code, requester, priority and remarks, its last field being
    // the request number. The connection string names the database; the requests are read on the
    // program's connection.
    db::Recordset GetRequests(const QString& connectionString, const QString& idNum, const QString& kind);
};

// The nursing-results component; the program creates it and keeps it for the whole run.
class clsResults {
};

} // namespace Obrelan
