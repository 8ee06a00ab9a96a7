/*
 * Lays out, fills and saves the findings and interpretation boxes of a result window. useFindings
 * has to run first, because loading, saving and the first-box lookup all work on the boxes it
 * registers. The order of that list ties each box to its entry in the record's Findings.
 */
#include "results/ui/FindingsResultDesign.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace results {

void FindingsResultDesign::layOneFindings(QLabel*& Label1, QPlainTextEdit*& txtFindings, QLabel*& Label4,
                                          QPlainTextEdit*& txtInterpretation) {
    Label1 = new QLabel(QStringLiteral("Findings:"), ownArea);
    txtFindings = new QPlainTextEdit(ownArea);
    Label4 = new QLabel(QStringLiteral("Interpretation:"), ownArea);
    txtInterpretation = new QPlainTextEdit(ownArea);
    // Each box starts 15 below its label: 0 + 255 + 15 = 270 and 1920 + 255 + 15 = 2190. The last
    // one takes what remains of OneFindingsHeight.
    ui::place(Label1, 0, 0, 1800, 255);
    ui::place(txtFindings, 0, 270, 9840, 1560);
    ui::place(Label4, 0, 1920, 1800, 255);
    ui::place(txtInterpretation, 0, 2190, 9840, OneFindingsHeight - 2190);
    useFindings({txtFindings}, txtInterpretation);
}

void FindingsResultDesign::useFindings(std::vector<QPlainTextEdit*> findings, QPlainTextEdit* interpretation) {
    findings_ = std::move(findings);
    interpretation_ = interpretation;
    std::vector<QWidget*> order = {txtReaderId, cmdReader, txtReader, txtAudioID, cmdAudio, txtAudiometrist};
    for (QPlainTextEdit* box : findings_)
        order.push_back(box);
    order.push_back(interpretation_);
    // These controls may be null, and a null one is left out of the tab chain. The casts give the
    // list one common element type.
    for (QWidget* w : {static_cast<QWidget*>(cmdEdit), static_cast<QWidget*>(cmdSavePrint),
                       static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdClose),
                       static_cast<QWidget*>(dtpVerifiedDate)})
        if (w)
            order.push_back(w);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (QPlainTextEdit* box : findings_) {
        // Without this, Tab would type a tab character into the box instead of following the order
        // set above.
        box->setTabChangesFocus(true);
        watchTyping(box);
    }
    interpretation_->setTabChangesFocus(true);
    watchTyping(interpretation_);
}

FindingsRecord FindingsResultDesign::LoadWrittenResult() {
    FindingsRecord r = LoadFindingsResult(Module1.connection(), kind_, SelectedResultID);
    setReader(r.ReadersID, r.ReaderName);
    txtAudioID->setText(r.AudiometristID);
    txtAudiometrist->setText(r.StaffName);
    // Boxes beyond the stored findings are cleared, so no text of an earlier result stays in them.
    for (std::size_t i = 0; i < findings_.size(); ++i)
        findings_[i]->setPlainText(i < static_cast<std::size_t>(r.Findings.size()) ? r.Findings[i] : QString());
    interpretation_->setPlainText(r.Interpretation);
    return r;
}

bool FindingsResultDesign::SaveFindings(FirstResultID first) {
    FindingsDetail d;
    // Fills just the shared key part of the detail; the texts follow from the boxes.
    static_cast<ResultKeys&>(d) = DetailKeys();
    for (QPlainTextEdit* box : findings_)
        d.Findings << box->toPlainText();
    d.Interpretation = interpretation_->toPlainText();
    const FindingsKind kind = kind_;
    // The callback refers to the local d, so SaveFrame has to run it before returning. The kind is
    // copied to a local so that the callback needn't capture the window.
    return SaveFrame(
        first,
        [&d, kind](db::Connection& conn, const QString& resultID) { SaveFindingsDetail(conn, kind, resultID, d); },
        StaffRequired::No);
}

// Needs at least one registered box, as front() on an empty vector is undefined.
QWidget* FindingsResultDesign::firstResultBox() {
    return findings_.front();
}

} // namespace results
