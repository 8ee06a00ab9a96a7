/*
 * NewRegistration throws db::Error on each call and reads nothing from user_, so callers must
 * handle the error.
 */
#include "platform/components/Dannovar_clsRegistration.h"

#include "platform/error/Error.h"

namespace Dannovar {

void clsRegistration::NewRegistration() {
    throw db::Error(0, QStringLiteral("Dannovar.clsRegistration"),
                    QStringLiteral("Patient registration is not installed on this workstation."));
}

} // namespace Dannovar
