#pragma once

namespace Quendix {

// The key-press component: upper-casing of typed keys.
class KeyPress {
public:
    // The key to use in place of the typed one: a lower-case letter becomes its capital (ñ Ñ, é É as
    // well as a-z; the program's one rule, fmt::upperCaseKey), any other key is returned unchanged.
    int AllUppers(int KeyAscii) const;
};

} // namespace Quendix
