#pragma once

// Common helpers shared by the windows.
namespace modFunctions {
}
