/*
 * Hands each key code to fmt::upperCaseKey and keeps no state.
 */
#include "platform/components/KeyPress.h"

#include "platform/text/UpperCase.h"

namespace Quendix {

int KeyPress::AllUppers(int KeyAscii) const {
    return fmt::upperCaseKey(KeyAscii);
}

} // namespace Quendix
