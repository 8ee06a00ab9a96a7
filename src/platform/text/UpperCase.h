#pragma once

// The one upper-casing rule of typed keys, shared by every box and cell that upper-cases and by the
// key-press component: the program's texts are stored in code page 1252, so a letter is typed as its
// capital only when that capital is one character of the code page.
namespace fmt {

// The character code to type in place of KeyAscii: the upper case of the typed character (a-z, and
// the code page's other letters such as ñ, é, š, œ, ž, ÿ) when that is a single character of code
// page 1252; anything else (ß, µ, keys without case, 0) unchanged.
int upperCaseKey(int KeyAscii);

} // namespace fmt
