#pragma once

#include <QString>

namespace report {

class Document;

// Prints the report on the default printer. A machine without a printer prints to a PDF file in
// PrintFolder(), named after the report and the time ("PriceList 2026-12-14 09.30.12.pdf"); the path of
// that file is returned (empty when the report went to a printer). Throws report::Error when it fails.
QString PrintReport(const Document& document);

} // namespace report
