#pragma once

#include "results/FindingsResult.h"
#include "results/ui/FixedResultDesign.h"

#include <vector>

class QLabel;
class QPlainTextEdit;

namespace results {

// The fixed-layout design of the results written as findings and an interpretation (EMG, EEG,
// standard): no required entry, no edit lock; the window lays out its boxes and hands them over.
class FindingsResultDesign : public FixedResultDesign {
  protected:
    explicit FindingsResultDesign(FindingsKind kind) : kind_(kind) {}

    // The own area of a window with one findings text: "Findings:" over its box, "Interpretation:"
    // over the interpretation's; laid out and handed to useFindings.
    static constexpr int OneFindingsHeight = 3300;
    void layOneFindings(QLabel*& Label1, QPlainTextEdit*& txtFindings, QLabel*& Label4,
                        QPlainTextEdit*& txtInterpretation);

    // The window's findings boxes (top to bottom) and interpretation box: watched for typing and put
    // in the keyboard order after the pickers, before the buttons and the verified date.
    void useFindings(std::vector<QPlainTextEdit*> findings, QPlainTextEdit* interpretation);

    // Reads the written result of the opening values and shows its reader, staff, findings and
    // interpretation; the window places its date. A result that cannot be read raises db::Error.
    FindingsRecord LoadWrittenResult();

    // The save: the result number (a new one from `first`), the detail as typed, the master-row steps
    // for a new result. True when it committed.
    bool SaveFindings(FirstResultID first);

    QWidget* firstResultBox() override;

  private:
    FindingsKind kind_;
    std::vector<QPlainTextEdit*> findings_;
    QPlainTextEdit* interpretation_ = nullptr;
};

} // namespace results
