#pragma once

namespace Quendix {

// The key-press component: upper-casing of typed keys.
class KeyPress {
public:
    // The key to use in place of the typed one: a lower-case letter becomes its upper-case letter,
    // any other key is returned unchanged.
    int AllUppers(int KeyAscii) const;
};

} // namespace Quendix
