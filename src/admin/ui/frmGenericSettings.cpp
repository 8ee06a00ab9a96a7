/*
 * Edits the premium rates, their combinations and the weekend mark-up times, and shows the
 * zero-on-hand switch for reading only. The constructor builds two tabs and gathers the switches
 * and rate boxes into flags_ and rates_, the arrays through which loading, checking and saving
 * reach them by index. Form_Load fills them from the database; from then on each switch that
 * changes goes through checkSwitched, which enables or disables rate boxes and shows or hides the
 * weekend panel. The weekend times live in two remembered strings, which feed the pickers and are
 * renewed by the panel's OK. Nothing is stored until cmdSave_Click has passed ValidateRates.
 */
#include "admin/ui/frmGenericSettings.h"

#include "core/Module1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QTabBar>

using namespace GenericSettings;

namespace {

// Used both to read and to write the times, so a time survives the trip: "17:30:00" becomes a
// QTime and turns back into the same text.
const QString TimeFormat = QStringLiteral("HH:mm:ss");

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    ui::place(l, left, top, width, 255);
    return l;
}

} // namespace

frmGenericSettings::frmGenericSettings() {
    setObjectName(QStringLiteral("frmGenericSettings"));
    setCaption(QStringLiteral("Rates"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 7560, 6600);
    setFixedSize(size());

    lblTitle = new QLabel(QStringLiteral("System Settings and Mark-up Rates"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    ui::setFont(lblTitle, QStringLiteral("MS Sans Serif"), 12, true);
    ui::place(lblTitle, 120, 120, 7320, 405);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    ui::place(SSTab1, 120, 600, 7320, 5220);
    auto* ratePage = new QWidget;
    auto* programPage = new QWidget;
    SSTab1->addTab(ratePage, QStringLiteral("Rate Settings"));
    SSTab1->addTab(programPage, QStringLiteral("Program Settings"));

    // "Rate Settings": the four premiums, each with its switch, rate and "%".
    fraAllowNewRates = new QGroupBox(QStringLiteral("Generic System Settings"), ratePage);
    fraAllowNewRates->setObjectName(QStringLiteral("fraAllowNewRates"));
    ui::place(fraAllowNewRates, 120, 120, 7020, 4260);
    // The object name also decides the length limit, so renaming the after-five box here would cap
    // it at two digits. The "%" starts 60 twips after the box's right edge: a box at 2640 is 495
    // wide and ends at 3135, and its sign stands at 3195.
    auto rateBoxIn = [](QWidget* parent, QLineEdit*& box, const char* name, int left, int top) {
        box = new QLineEdit(parent);
        box->setObjectName(QString::fromUtf8(name));
        // Whole percentages of two figures; the after-five rate alone has no such bound.
        if (qstrcmp(name, "txtAfterFivePmRate") != 0)
            ui::setMaxLength(box, 2);
        ui::place(box, left, top, 495, 315);
        label(parent, QStringLiteral("%"), left + 555, top + 30, 255);
    };
    // The box sits 15 twips above its switch to line up with the caption: a row at 360 puts the
    // box at 345.
    auto premium = [&](QCheckBox*& check, const char* checkName, QLineEdit*& box, const char* boxName,
                       const char* caption, int top) {
        check = new QCheckBox(QString::fromUtf8(caption), fraAllowNewRates);
        check->setObjectName(QString::fromUtf8(checkName));
        ui::place(check, 240, top, 2280, 285);
        rateBoxIn(fraAllowNewRates, box, boxName, 2640, top - 15);
    };
    premium(chkStatRate, "chkStatRate", txtStatRate, "txtStatRate", "Stat Rate", 360);
    premium(chkHolidayRate, "chkHolidayRate", txtHolidayRate, "txtHolidayRate", "Holiday Rate", 780);
    premium(chkWeekendRate, "chkWeekendRate", txtWeekendRate, "txtWeekendRate", "Weekend Rate", 1200);
    premium(chkAfterFivePmRate, "chkAfterFivePmRate", txtAfterFivePmRate, "txtAfterFivePmRate",
            "After Five Pm Rate", 1620);

    Frame1 = new QGroupBox(QStringLiteral("Combinations of Rates"), fraAllowNewRates);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::place(Frame1, 60, 2100, 6900, 1980);
    // Column 0 starts at 120 and column 1 at 3540; the box follows 2520 further on, at 2640 or
    // 6060.
    auto combination = [&](QLineEdit*& box, const char* name, const char* caption, int column, int top) {
        const int left = column == 0 ? 120 : 3540;
        label(Frame1, QString::fromUtf8(caption), left, top + 30, 2460);
        rateBoxIn(Frame1, box, name, left + 2520, top);
    };
    combination(txtHolidayWeekend, "txtHolidayWeekend", "Holiday and Weekend Rate", 0, 360);
    combination(txtHolidayAfterFive, "txtHolidayAfterFive", "Holiday and After Five PM Rate", 1, 360);
    combination(txtStatWeekend, "txtStatWeekend", "Stat And Weekend Rate", 0, 840);
    combination(txtStatAfterFive, "txtStatAfterFive", "Stat And After 5PM Rate", 1, 840);
    combination(txtAfterFiveWeekend, "txtAfterFiveWeekend", "After Five PM and Weekend Rate", 0, 1320);
    combination(txtMaximumRate, "txtMaximumRate", "Maximum Rate", 1, 1320);

    // The weekend mark-up window, shown while the weekend premium is being switched on.
    picWeekendSetting = new QFrame(fraAllowNewRates);
    picWeekendSetting->setObjectName(QStringLiteral("picWeekendSetting"));
    picWeekendSetting->setFrameShape(QFrame::StyledPanel);
    picWeekendSetting->setFrameShadow(QFrame::Raised);
    picWeekendSetting->setAutoFillBackground(true);
    ui::place(picWeekendSetting, 3600, 2280, 3300, 1680);
    label(picWeekendSetting, QStringLiteral("Mark Up Start Time:"), 120, 210, 1560);
    label(picWeekendSetting, QStringLiteral("Mark Up End Time:"), 120, 660, 1560);
    dtStartTime = new ui::DatePicker(picWeekendSetting, ui::DatePicker::Mode::Time);
    dtStartTime->setObjectName(QStringLiteral("dtStartTime"));
    ui::place(dtStartTime, 1740, 150, 1440, 345);
    dtEndTime = new ui::DatePicker(picWeekendSetting, ui::DatePicker::Mode::Time);
    dtEndTime->setObjectName(QStringLiteral("dtEndTime"));
    ui::place(dtEndTime, 1740, 600, 1440, 345);
    cmdOK = new QPushButton(QStringLiteral("OK"), picWeekendSetting);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ui::place(cmdOK, 2040, 1140, 1140, 375);
    // The panel covers part of the combinations: it spans 2280 to 3960 from top to bottom, and
    // Frame1, its sibling, 2100 to 4080. It must therefore stay on top of Frame1.
    picWeekendSetting->raise();
    picWeekendSetting->hide();

    lblNote = label(ratePage, QStringLiteral("**Maximum Rate is any combination of three rates."), 120, 4440, 7020);
    lblNote->setObjectName(QStringLiteral("lblNote"));

    // "Program Settings".
    Frame2 = new QGroupBox(QStringLiteral("Generic System Settings"), programPage);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::place(Frame2, 120, 120, 7020, 900);
    // The hospital's switch as it stands, which this window does not save: shown, never changed here.
    chkOnHand = new QCheckBox(QStringLiteral("Allow Zero On Hand"), Frame2);
    chkOnHand->setObjectName(QStringLiteral("chkOnHand"));
    chkOnHand->setEnabled(false);
    ui::place(chkOnHand, 240, 360, 3000, 285);

    auto button = [this](QPushButton*& b, const char* name, const char* caption, int left) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, left, 6000, 1215, 435);
    };
    button(cmdClear, "cmdClear", "Clear", 3720);
    button(cmdSave, "cmdSave", "Save", 4980);
    button(cmdExit, "cmdExit", "Exit", 6240);
    ui::setCancel(cmdExit);

    // The position in this array is the Flag value: the loops cast the index to Flag and use it on
    // the stored flags too. A change of order here has to go with the same change in
    // GenericSettings.
    flags_ = {chkStatRate, chkHolidayRate, chkAfterFivePmRate, chkWeekendRate};
    // The same holds for the rate boxes. Stored rates, the boxes named by a SwitchEffect and the
    // box of a Refusal are all looked up here by number, so a swapped pair would show and save
    // rates under the wrong heading.
    rates_ = {txtStatRate,    txtHolidayRate,   txtAfterFivePmRate, txtWeekendRate,      txtMaximumRate,
              txtStatAfterFive, txtStatWeekend, txtHolidayWeekend,  txtHolidayAfterFive, txtAfterFiveWeekend};

    // Tab order: the four premiums row by row, the weekend panel right after its switch (skipped while
    // hidden), the combinations as they are read.
    QWidget* order[] = {chkStatRate,       txtStatRate,         chkHolidayRate,     txtHolidayRate,
                        chkWeekendRate,    dtStartTime,         dtEndTime,          cmdOK,
                        txtWeekendRate,    chkAfterFivePmRate,  txtAfterFivePmRate, txtHolidayWeekend,
                        txtHolidayAfterFive, txtStatWeekend,    txtStatAfterFive,   txtAfterFiveWeekend,
                        txtMaximumRate,    chkOnHand,           cmdClear,           cmdSave,
                        cmdExit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // toggled also fires when code changes a switch, so the loading in Form_Load and the clearing
    // in cmdClear_Click adjust the rate boxes just as a click does.
    for (int f = 0; f < FlagCount; ++f)
        ui::on(flags_[f], &QCheckBox::toggled, this, [this, f] { checkSwitched(static_cast<Flag>(f)); });
    for (QLineEdit* box : rates_) {
        ui::digitsOnly(box);
        // Pasted text keeps its digits only, as typed text does. The box's text is read afresh: the
        // length limit may have cut the paste already.
        ui::on(box, &QLineEdit::textEdited, this, [box] {
            const QString text = box->text();
            const QString digits = DigitsOnly(text);
            if (digits == text)
                return;
            // Moves the cursor back by the number of characters removed before it. With "1a2" and
            // the cursor at 3, the left part has 3 characters and 2 digits, so the cursor goes to
            // 2, behind "12".
            const int cursor = box->cursorPosition() - (text.left(box->cursorPosition()).size() -
                                                        DigitsOnly(text.left(box->cursorPosition())).size());
            // setText does not emit textEdited, so this handler is not entered again. It does move
            // the cursor to the end, which is why the position is worked out beforehand and set
            // afterwards.
            box->setText(digits);
            box->setCursorPosition(cursor);
        });
    }
    ui::on(cmdSave, &QPushButton::clicked, this, &frmGenericSettings::cmdSave_Click);
    ui::on(cmdClear, &QPushButton::clicked, this, &frmGenericSettings::cmdClear_Click);
    ui::on(cmdExit, &QPushButton::clicked, this, &frmGenericSettings::cmdExit_Click);
    ui::on(cmdOK, &QPushButton::clicked, this, &frmGenericSettings::cmdOK_Click);

    SSTab1->setCurrentIndex(1);
}

void frmGenericSettings::Form_Load() {
    std::optional<Settings> stored;
    bool allowZeroOnHand = false;
    try {
        // Load comes first: if only the second call fails, the settings already read are still
        // filled in below and the zero-on-hand switch shows off.
        stored = Load(Module1.connection());
        allowZeroOnHand = AllowZeroOnHand(Module1.connection());
    } catch (...) {
        // The window opens all the same, with nothing filled.
        ui::showCurrentError();
    }
    if (stored) {
        // The stored weekend window is what the pickers offer and what a save sends back.
        rememberedStart_ = stored->weekendStart;
        rememberedEnd_ = stored->weekendEnd;
    }
    // Runs without stored settings too; the remembered strings may then be empty, and the pickers
    // get the default times.
    setWeekendPickers();
    if (stored) {
        // Each switch turned on runs checkSwitched with the switches set so far, so the last one
        // turned on sees the full set.
        for (int f = 0; f < FlagCount; ++f)
            if (stored->flags[f])
                flags_[f]->setChecked(true);
        for (int r = 0; r < RateCount; ++r)
            rates_[r]->setText(stored->rates[r]);
    }
    // Turning on the weekend switch in the loop above may have shown the panel, which is meant for
    // a user's own click.
    picWeekendSetting->hide();
    chkOnHand->setChecked(allowZeroOnHand);
    // The tab in front holds only the switch, which takes no focus: the tabs take it, to go to the rates.
    SSTab1->tabBar()->setFocus();
}

Flags frmGenericSettings::checkedFlags() const {
    Flags checked{};
    for (int f = 0; f < FlagCount; ++f)
        checked[f] = flags_[f]->isChecked();
    return checked;
}

void frmGenericSettings::checkSwitched(Flag flag) {
    // The switch already has its new state when toggled fires, so checkedFlags includes the
    // change.
    const SwitchEffect effect = Switched(flag, checkedFlags());
    for (const BoxState& b : effect.boxes)
        rates_[b.box]->setEnabled(b.enabled);
    // The optional has three outcomes: empty leaves the panel as it is, true shows it and false
    // hides it. Testing only the inner value would lose the first.
    if (effect.weekendPanelShown) {
        // Refilled before it shows, so the panel opens with the remembered times and not with
        // picker changes left unconfirmed earlier.
        if (*effect.weekendPanelShown)
            setWeekendPickers();
        picWeekendSetting->setVisible(*effect.weekendPanelShown);
    }
}

void frmGenericSettings::setWeekendPickers() {
    auto time = [](const QString& remembered, const QString& fallback) {
        // An empty string means nothing is remembered and selects the default. Other text must be
        // in TimeFormat, since QTime::fromString gives an invalid time for anything else.
        return QTime::fromString(remembered.isEmpty() ? fallback : remembered, TimeFormat);
    };
    dtStartTime->setTime(time(rememberedStart_, DefaultWeekendStart));
    dtEndTime->setTime(time(rememberedEnd_, DefaultWeekendEnd));
}

bool frmGenericSettings::ValidateRates() {
    Rates texts;
    for (int r = 0; r < RateCount; ++r)
        texts[r] = rates_[r]->text();
    // The namespace has to be written out: inside this class the plain name finds this method,
    // which takes no arguments. The texts are passed in rates_ order, so the refusal's box number
    // leads straight back to the widget.
    const std::optional<Refusal> refusal = GenericSettings::ValidateRates(checkedFlags(), texts);
    if (!refusal)
        return true;
    ui::MsgBox(refusal->message, ui::vbCritical, QStringLiteral("Warning"));
    // The box is on the rate tab, which is brought to the front to be seen.
    SSTab1->setCurrentIndex(0);
    // Works only after the tab switch, since a box on a hidden page cannot take the focus.
    rates_[refusal->box]->setFocus();
    return false;
}

void frmGenericSettings::cmdSave_Click() {
    if (!ValidateRates())
        return;
    Settings s;
    s.flags = checkedFlags();
    for (int r = 0; r < RateCount; ++r)
        s.rates[r] = rates_[r]->text();
    // Taken from the pickers, which hold the remembered times even if the panel was never opened,
    // because Form_Load fills them.
    s.weekendStart = dtStartTime->time().toString(TimeFormat);
    s.weekendEnd = dtEndTime->time().toString(TimeFormat);
    // If this throws, the success message and Unload are skipped, and the window keeps its
    // entries.
    Save(Module1.connection(), s);
    ui::MsgBox(QStringLiteral("Data was successfully save."), ui::vbOKOnly, QString());
    Unload();
}

void frmGenericSettings::cmdClear_Click() {
    // Each switch that was on fires toggled as it goes off, so checkSwitched runs for it with the
    // switches still on. The database is not touched until a save.
    for (QCheckBox* box : {chkAfterFivePmRate, chkHolidayRate, chkStatRate, chkWeekendRate})
        box->setChecked(false);
    for (QLineEdit* box : {txtAfterFivePmRate, txtAfterFiveWeekend, txtHolidayAfterFive, txtHolidayRate,
                           txtHolidayWeekend, txtMaximumRate})
        box->clear();
}

void frmGenericSettings::cmdExit_Click() {
    Unload();
}

void frmGenericSettings::cmdOK_Click() {
    // Keeps the times for as long as the form object lives: the next time the weekend switch shows
    // the panel, it starts from them. Storing them is left to cmdSave_Click.
    rememberedStart_ = dtStartTime->time().toString(TimeFormat);
    rememberedEnd_ = dtEndTime->time().toString(TimeFormat);
    picWeekendSetting->hide();
}
