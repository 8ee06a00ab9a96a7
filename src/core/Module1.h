#pragma once

#include <memory>

namespace report {
class Report;
}

// The shared state of the program: values that several windows set and read, and the operations that
// work on them. One global object, resettable for tests with `Module1 = {}`.
struct Module1State {
    // --- Report printing ---------------------------------------------------------------------------
    // The one opened report: set by modFunctions::OpenReport, shown by the viewer, released when a
    // viewer window unloads.
    std::shared_ptr<report::Report> CurrentReport;
};

extern Module1State Module1;
