/*
 * Runs the hearing screening window: two tests, each with a PASS or REFER choice for the right and
 * the left ear, and a comment. ReadEarOptions turns the options into string fields, and Save
 * copies the ears into an EarCareDetail that is written through SaveFrame. Choosing a test goes
 * through SelectTest, which resets the ears of both tests and enables those of the chosen one. A
 * written result opens locked, and cmdEdit_Click unlocks it.
 */
#include "results/ui/frmEarCareResult.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "results/EarCareResult.h"
#include "results/ui/MainLink.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Twips. The comment box ends at 2475 + 900 = 3375, so 45 remain below it.
constexpr int OwnHeight = 3420;

// Chooses or clears one option; clearing leaves neither option of its ear chosen.
void setOption(QRadioButton* option, bool on) {
    // An exclusive group refuses to uncheck its chosen button, so the rule is lifted for the
    // change. While it is lifted, checking one option does not clear its partner, so callers set
    // both options of a pair. The option must already be in a group, or group() is null.
    QButtonGroup* group = option->group();
    group->setExclusive(false);
    option->setChecked(on);
    group->setExclusive(true);
}

// Each ear of each test, and the two tests, are a group of their own. Left to themselves, options of
// frames inside one frame count as one group: Tab then reaches only the chosen test, never an ear, and
// the arrows move between the tests' options alone.
void groupOptions(QWidget* owner, std::initializer_list<QRadioButton*> options) {
    // The owner is the group's Qt parent and deletes it, so no pointer is kept here; setOption
    // finds the group through the button.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* o : options)
        group->addButton(o);
}

QRadioButton* option(const char* caption, QWidget* parent, int left) {
    auto* o = new QRadioButton(QString::fromLatin1(caption), parent);
    // Two options fit a frame 3600 wide: the left one ends at 240 + 1560 = 1800, the right one at
    // 1920 + 1560 = 3480.
    ui::place(o, left, 270, 1560, 255);
    return o;
}

QString yes(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmEarCareResult::frmEarCareResult() {
    setCaption(QStringLiteral("Ear Care Result Entry"));
    // A sizable border without minimize or maximize buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildDesign(this, QStringLiteral("OTOACOUSTIC EMISSION (OAE)"), QStringLiteral("HEARING SCREENING RESULTS"),
                OwnHeight);

    Frame2 = new QGroupBox(ownArea);
    ui::place(Frame2, 0, 0, 9840, 2160);
    auto* firstHeading = new QLabel(QStringLiteral("FIRST TEST"), Frame2);
    auto* secondHeading = new QLabel(QStringLiteral("SECOND TEST"), Frame2);
    for (QLabel* l : {firstHeading, secondHeading}) {
        l->setAlignment(Qt::AlignCenter);
        ui::setFont(l, QStringLiteral("Arial"), 9, true);
    }
    ui::place(firstHeading, 1800, 150, 3600, 255);
    ui::place(secondHeading, 5760, 150, 3600, 255);
    optFirstTest = new QRadioButton(Frame2);
    optSecondTest = new QRadioButton(Frame2);
    // The test buttons have no text, as their headings are separate labels; the accessible name
    // tells a screen reader which is which.
    optFirstTest->setAccessibleName(QStringLiteral("FIRST TEST"));
    optSecondTest->setAccessibleName(QStringLiteral("SECOND TEST"));
    ui::place(optFirstTest, 3480, 420, 300, 255);
    ui::place(optSecondTest, 7440, 420, 300, 255);
    optFirstTest->setChecked(true);

    auto* rightLabel = new QLabel(QStringLiteral("RIGHT EAR:"), Frame2);
    auto* leftLabel = new QLabel(QStringLiteral("LEFT EAR:"), Frame2);
    ui::place(rightLabel, 120, 990, 1560, 255);
    ui::place(leftLabel, 120, 1650, 1560, 255);
    Frame4 = new QGroupBox(Frame2);
    Frame7 = new QGroupBox(Frame2);
    Frame5 = new QGroupBox(Frame2);
    Frame6 = new QGroupBox(Frame2);
    // Columns are tests and rows are ears: left 1800 is the first test and 5760 the second, top
    // 780 the right ear and 1440 the left. The frame numbers do not follow that order.
    ui::place(Frame4, 1800, 780, 3600, 600);
    ui::place(Frame7, 5760, 780, 3600, 600);
    ui::place(Frame5, 1800, 1440, 3600, 600);
    ui::place(Frame6, 5760, 1440, 3600, 600);
    optRight1 = option("* PASS", Frame4, 240);
    optRight2 = option("** REFER", Frame4, 1920);
    optLeft1 = option("* PASS", Frame5, 240);
    optLeft2 = option("** REFER", Frame5, 1920);
    optRight3 = option("* PASS", Frame7, 240);
    optRight4 = option("** REFER", Frame7, 1920);
    optLeft3 = option("* PASS", Frame6, 240);
    optLeft4 = option("** REFER", Frame6, 1920);
    groupOptions(this, {optFirstTest, optSecondTest});
    groupOptions(this, {optRight1, optRight2});
    groupOptions(this, {optLeft1, optLeft2});
    groupOptions(this, {optRight3, optRight4});
    groupOptions(this, {optLeft3, optLeft4});
    for (QRadioButton* pass : {optRight1, optLeft1, optRight3, optLeft3})
        pass->setChecked(true);

    Label13 = new QLabel(QStringLiteral("        COMMENT:"), ownArea);
    txtComment = new QPlainTextEdit(ownArea);
    txtComment->setTabChangesFocus(true);
    ui::place(Label13, 0, 2220, 1800, 255);
    ui::place(txtComment, 0, 2475, 9840, 900);

    // Keyboard order: the pickers, the tests, the comment, the buttons, then the verified date.
    QWidget* order[] = {txtReaderId, cmdReader,  txtReader,  txtAudioID,   cmdAudio,  txtAudiometrist,
                        optFirstTest, optSecondTest, optRight1, optRight2, optLeft1,  optLeft2,
                        optRight3,   optRight4,  optLeft3,   optLeft4,     txtComment, cmdEdit,
                        cmdSavePrint, cmdSave,   cmdClose,   dtpVerifiedDate};
    // Each call puts one widget straight after the one before it, so the pairs are linked from
    // front to back.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    ui::on(cmdEdit, &QPushButton::clicked, this, &frmEarCareResult::cmdEdit_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmEarCareResult::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmEarCareResult::cmdSavePrint_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmEarCareResult::cmdClose_Click);
    // The clicked signal comes from the user's choice and not from setChecked, so options set in
    // code do not start SelectTest and wipe ears just loaded.
    ui::on(optFirstTest, &QRadioButton::clicked, this, &frmEarCareResult::optFirstTest_Click);
    ui::on(optSecondTest, &QRadioButton::clicked, this, &frmEarCareResult::optSecondTest_Click);
    // The casts give the braced list one element type; radio buttons and a text box mixed would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(optFirstTest), static_cast<QWidget*>(optSecondTest),
                       static_cast<QWidget*>(optRight1), static_cast<QWidget*>(optRight2),
                       static_cast<QWidget*>(optRight3), static_cast<QWidget*>(optRight4),
                       static_cast<QWidget*>(optLeft1), static_cast<QWidget*>(optLeft2),
                       static_cast<QWidget*>(optLeft3), static_cast<QWidget*>(optLeft4),
                       static_cast<QWidget*>(txtComment)})
        watchTyping(w);
}

void frmEarCareResult::Form_Load() {
    designLoad(results::MainPatient());
    if (InquiryMode)
        LoadResult();
    // A new result keeps the first test chosen, since the second cannot be picked, and there is no
    // written result to edit yet.
    if (!InquiryMode) {
        optSecondTest->setEnabled(false);
        cmdEdit->setEnabled(false);
    } else {
        // Disabling the outer frame also blocks the test options and the ear frames inside it, so
        // they need no calls of their own.
        Frame2->setEnabled(false);
        txtComment->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdSavePrint->setEnabled(false);
    }
    centreOnMainWindow();
    clearTyping();
}

void frmEarCareResult::Form_Activate() {
    designActivate(cmdEdit);
}

QWidget* frmEarCareResult::firstResultBox() {
    return txtComment;
}

void frmEarCareResult::LoadResult() {
    const results::EarCareRecord r = results::LoadEarCareResult(Module1.connection(), SelectedResultID);
    setReader(r.ReadersID, r.ReaderName);
    txtAudioID->setText(r.AudiometristID);
    txtAudiometrist->setText(r.StaffName);
    txtPicker->setText(r.VerifiedDate);
    const struct {
        const std::optional<bool>& ear;
        QRadioButton* pass;
        QRadioButton* refer;
    } ears[] = {{r.FirstRightEar, optRight1, optRight2},
                {r.SecondRightEar, optRight3, optRight4},
                {r.FirstLeftEar, optLeft1, optLeft2},
                {r.SecondLeftEar, optLeft3, optLeft4}};
    // An ear with no stored value ends with neither option chosen. A stored true chooses PASS and
    // a stored false REFER: SecondRightEar false clears optRight3 and checks optRight4.
    for (const auto& e : ears) {
        setOption(e.pass, e.ear.has_value() && *e.ear);
        setOption(e.refer, e.ear.has_value() && !*e.ear);
    }
    txtComment->setPlainText(r.Comments);
}

// Looks at the PASS buttons alone, so REFER and an ear with no choice both give "0". Save calls
// this first, and the print then uses the TestNumber it left.
void frmEarCareResult::ReadEarOptions() {
    FirstRightEar = yes(optRight1->isChecked());
    SecondRightEar = yes(optRight3->isChecked());
    FirstLeftEar = yes(optLeft1->isChecked());
    SecondLeftEar = yes(optLeft3->isChecked());
    TestNumber = optFirstTest->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
}

// Puts the chosen test's ears on PASS and leaves the other test's without a choice and disabled.
// With the second test chosen, first is false: optRight3 and optLeft3 are checked, the other six
// ear options cleared, and Frame6 and Frame7 enabled. Ears entered before are lost.
void frmEarCareResult::SelectTest() {
    const bool first = optFirstTest->isChecked();
    setOption(optRight1, first);
    setOption(optLeft1, first);
    setOption(optRight2, false);
    setOption(optLeft2, false);
    setOption(optRight3, !first);
    setOption(optLeft3, !first);
    setOption(optRight4, false);
    setOption(optLeft4, false);
    Frame4->setEnabled(first);
    Frame5->setEnabled(first);
    Frame6->setEnabled(!first);
    Frame7->setEnabled(!first);
}

QString frmEarCareResult::GetNextResultID() {
    return results::GetNextResultID(Module1.connection(), results::FirstResultID::Zero);
}

// Form_Load locked Frame2 as a whole, so unlocking it frees the ears of both tests; they narrow to
// one test when SelectTest runs.
void frmEarCareResult::cmdEdit_Click() {
    // The loaded ears stay as they were read; only choosing a test resets them.
    Frame2->setEnabled(true);
    optSecondTest->setEnabled(true);
    txtComment->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdSavePrint->setEnabled(true);
}

void frmEarCareResult::optFirstTest_Click() {
    SelectTest();
}

void frmEarCareResult::optSecondTest_Click() {
    SelectTest();
}

bool frmEarCareResult::Save() {
    ReadEarOptions();
    results::EarCareDetail d;
    // Fills just the key fields that EarCareDetail inherits from ResultKeys; the ears and the
    // comment are set below.
    static_cast<results::ResultKeys&>(d) = DetailKeys();
    d.FirstRightEar = FirstRightEar;
    d.SecondRightEar = SecondRightEar;
    d.FirstLeftEar = FirstLeftEar;
    d.SecondLeftEar = SecondLeftEar;
    d.Comments = txtComment->toPlainText();
    // SaveFrame supplies the result ID to the callback. The callback holds d by reference, so it
    // has to run before this method returns.
    return SaveFrame(results::FirstResultID::Zero, [&d](db::Connection& conn, const QString& resultID) {
        results::SaveEarCareDetail(conn, resultID, d);
    });
}

void frmEarCareResult::cmdSave_Click() {
    if (Save())
        Unload();
}

void frmEarCareResult::cmdSavePrint_Click() {
    // Read before the save, so the report carries the date shown when the button was pressed.
    const QString verifiedDate = txtPicker->text();
    if (!Save())
        return;
    PrintSavedResult(QStringLiteral("OAEResults.rpt"),
                     {LastSavedResultID, TestNumber, verifiedDate, Module1.HospitalCompany, Module1.HospitalAddress},
                     QStringLiteral("Ear Care - OAE Result"));
    Unload();
}

void frmEarCareResult::cmdClose_Click() {
    Unload();
}
