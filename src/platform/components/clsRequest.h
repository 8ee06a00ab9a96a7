#pragma once

namespace Obrelan {

// The nursing-request component: a patient's processed, pending and resulted requests.
class clsRequest {
};

// The nursing-results component; the program creates it and keeps it for the whole run.
class clsResults {
};

} // namespace Obrelan
