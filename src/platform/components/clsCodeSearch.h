#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace Vistrel {

// The code-search component: look-up lists of doctors, examinations, other revenues and dosages.
class clsCodeSearch {
public:
    QString MTS_Server;
    bool SearchMode = false;
    QString OtherSectionID;
    // The program's one connection, on which every look-up runs.
    db::Connection* Connection = nullptr;

    // Prepares the records of the look-up kinds, empty.
    void Initialize_Classes();
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

} // namespace Vistrel
