#include "platform/components/KeyPress.h"

namespace Quendix {

int KeyPress::AllUppers(int KeyAscii) const {
    if (KeyAscii >= 'a' && KeyAscii <= 'z') return KeyAscii - ('a' - 'A');
    return KeyAscii;
}

} // namespace Quendix
