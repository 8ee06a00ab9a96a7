// The electrocardiogram window: its controls, its load and its keys (the save, the print and the
// doctor pickers are in frmECG_save.cpp).
#include "ecg/ui/frmECG.h"

#include "core/Module1.h"
#include "ecg/clsOutpatientSearch.h"
#include "ecg/ui/EcgControls.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QTabBar>

namespace {

using namespace ecg::controls;

// Builds one of the multi-line boxes used on the two tabs. Unlike the single-line boxes from
// box(), these are QPlainTextEdit, so plain() and setPlain() have to tell the two kinds apart.
QPlainTextEdit* lines(QWidget* parent, int left, int top, int width, int height) {
    auto* b = new QPlainTextEdit(parent);
    ui::place(b, left, top, width, height);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // By default a QPlainTextEdit takes Tab as a character; this lets Tab leave the box, so the
    // tab order set in the constructor can run through it.
    b->setTabChangesFocus(true);
    return b;
}

// Reads a box of either kind. The first cast is checked, the second is not: the widget must be a
// QLineEdit or a QPlainTextEdit and must not be null.
QString plain(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    return static_cast<const QPlainTextEdit*>(w)->toPlainText();
}

// The writing counterpart of plain(), with the same precondition on the widget.
void setPlain(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else
        static_cast<QPlainTextEdit*>(w)->setPlainText(text);
}

} // namespace

// One set of values shared by the whole program. The static setters write it before a window
// exists, and Form_Load copies it into that window and empties it.
frmECG::Opening& frmECG::opening() {
    static Opening values;
    return values;
}

frmECG::frmECG() {
    setCaption(QStringLiteral("Electrocardiogram"));
    setMdiChild(true);
    ui::setFont(this, QStringLiteral("Arial"), 9);
    ui::setSize(this, 11220, 8265);
    // Has to follow setSize, since it fixes whatever size the window has at this moment.
    setFixedSize(size());

    // Creates the shared header boxes, which showHeader() later fills and entries() reads back.
    buildHeaderFrames(this);

    // The entry frame: examination, result date and time, measurements and the doctors.
    fraEntry = new QGroupBox(this);
    ui::place(fraEntry, 120, 1980, 10980, 1860);
    label(fraEntry, QStringLiteral("Exam Name"), 120, 240, 1440);
    txtExamName = locked(fraEntry, 1620, 240, 4080);
    label(fraEntry, QStringLiteral("Result Date"), 5880, 240, 1080);
    dtpResultDate = new ui::DatePicker(fraEntry);
    ui::place(dtpResultDate, 6960, 240, 1680, BoxHeight);
    label(fraEntry, QStringLiteral("Exam Time"), 8760, 240, 960);
    dtpExamTime = new ui::DatePicker(fraEntry, ui::DatePicker::Mode::Time);
    dtpExamTime->setFormat(QStringLiteral("hh:mm AP"));
    ui::place(dtpExamTime, 9720, 240, 1140, BoxHeight);
    // Lies exactly over the time picker, so it would cover it if shown. It exists so that the
    // ExamTime reading has a box like the others: the load fills it and entries() reads it, while
    // the picker supplies the separate ExamTime entry.
    txtExamTime = box(fraEntry, 9720, 240, 1140);
    txtExamTime->setVisible(false);

    label(fraEntry, QStringLiteral("Attending Doctor"), 120, 615, 1440);
    txtDoctorID = box(fraEntry, 1620, 615, 1080);
    cmdDoctor = picker(fraEntry, 2730, 615);
    txtDoctor = box(fraEntry, 3135, 615, 2565);
    // The name cannot be typed here; it comes from the load or from a doctor look-up. entries()
    // still reads the text of a disabled box.
    txtDoctor->setEnabled(false);
    label(fraEntry, QStringLiteral("Cardiologist"), 120, 990, 1440);
    txtCardiologistID = box(fraEntry, 1620, 990, 1080);
    cmdReader = picker(fraEntry, 2730, 990);
    txtReader = box(fraEntry, 3135, 990, 2565);
    txtReader->setEnabled(false);
    label(fraEntry, QStringLiteral("Resident "), 120, 1365, 1440);
    txtResidentID = box(fraEntry, 1620, 1365, 1080);
    cmdResident = picker(fraEntry, 2730, 1365);
    txtResident = box(fraEntry, 3135, 1365, 2565);
    txtResident->setEnabled(false);
    label(fraEntry, QStringLiteral("BP"), 5880, 615, 1080);
    txtBP = box(fraEntry, 6960, 615, 1680);
    label(fraEntry, QStringLiteral("Weight"), 5880, 990, 1080);
    txtWeight = box(fraEntry, 6960, 990, 1680);

    // The readings and the clinical diagnosis.
    sstResult = new QTabWidget(this);
    ui::place(sstResult, 120, 3960, 10980, 3660);
    // The pages start without a parent; addTab makes the tab widget their owner.
    auto* entry = new QWidget;
    auto* diagnosis = new QWidget;
    sstResult->addTab(entry, QStringLiteral("Result Entry "));
    sstResult->addTab(diagnosis, QStringLiteral("Clinical Diagnosis"));

    label(entry, QStringLiteral("Atrial Rate:"), 120, 180, 1560);
    txtArate = box(entry, 1740, 180, 2400);
    label(entry, QStringLiteral("Ventricular Rate"), 120, 555, 1560);
    txtVrate = box(entry, 1740, 555, 2400);
    label(entry, QStringLiteral("Rhythm"), 120, 930, 1560);
    txtRhythm = box(entry, 1740, 930, 2400);
    label(entry, QStringLiteral("PR interval"), 120, 1305, 1560);
    txtPR = box(entry, 1740, 1305, 2400);
    label(entry, QStringLiteral("QT"), 120, 1680, 1560);
    txtQT = box(entry, 1740, 1680, 2400);
    label(entry, QStringLiteral("Electical Position"), 120, 2055, 1560);
    txtEPosition = box(entry, 1740, 2055, 2400);
    label(entry, QStringLiteral("QRS complex"), 4380, 180, 1620);
    txtQRS = lines(entry, 6060, 180, 4680, 690);
    label(entry, QStringLiteral("Transitional Zone"), 4380, 960, 1620);
    txtTransitionalZone = lines(entry, 6060, 960, 4680, 690);
    label(entry, QStringLiteral("Comments"), 4380, 1740, 1620);
    txtInterpretation = lines(entry, 6060, 1740, 4680, 1380);
    // Below the part of the tab that shows.
    label(entry, QStringLiteral("P wave"), 120, 3600, 1560);
    // Although out of sight, these boxes still carry their readings: LoadECGResult fills them and
    // entries() hands the same text to the next save. Removing one would break its case in
    // readingBox().
    txtPwave = box(entry, 1740, 3600, 2400);
    label(entry, QStringLiteral("Axis"), 120, 3975, 1560);
    txtAxis = box(entry, 1740, 3975, 2400);
    label(entry, QStringLiteral("QRS Duration"), 120, 4350, 1560);
    txtDuration = box(entry, 1740, 4350, 2400);
    lblST_Twave = label(entry, QStringLiteral("ST Segment"), 4380, 3600, 1620);
    txtST_Twave = box(entry, 6060, 3600, 2400);
    lblTwave = label(entry, QStringLiteral("T Wave"), 4380, 3975, 1620);
    txtTwave = box(entry, 6060, 3975, 2400);
    for (QWidget* hidden : std::initializer_list<QWidget*>{lblST_Twave, txtST_Twave, lblTwave, txtTwave})
        hidden->setVisible(false);

    label(diagnosis, QStringLiteral("Comments"), 120, 180, 1560);
    txtDiagnosis = lines(diagnosis, 1740, 180, 9000, 2940);

    cmdSavePrint = new QPushButton(QStringLiteral("Save and &Print"), this);
    ui::place(cmdSavePrint, 6720, 7740, 1560, 405);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    ui::place(cmdSave, 8400, 7740, 1215, 405);
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    ui::place(cmdExit, 9735, 7740, 1215, 405);
    // Outside the window's visible part; it does nothing.
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ui::place(cmdCancel, 11400, 7740, 1215, 405);
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    // Makes Exit, not cmdCancel, the window's cancel button, so cancelling goes through the
    // confirmation in cmdExit_Click.
    ui::setCancel(cmdExit);

    // Tab order: the entry frame, the readings, the tabs (an arrow brings the diagnosis forward), the
    // diagnosis, the buttons. The boxes below the visible part of the readings' tab cannot be seen, so
    // Tab passes them by.
    for (QWidget* unseen : std::initializer_list<QWidget*>{txtPwave, txtAxis, txtDuration})
        unseen->setFocusPolicy(Qt::ClickFocus);
    // The doctor name boxes are left out because they are disabled. The tab bar is a child that
    // QTabWidget makes itself, hence the findChild. The pages must already be in the tab widget,
    // as setTabOrder needs both widgets in the same window.
    QWidget* order[] = {dtpResultDate, dtpExamTime, txtDoctorID,  cmdDoctor, txtCardiologistID, cmdReader,
                        txtResidentID, cmdResident, txtBP,        txtWeight, txtArate,          txtVrate,
                        txtRhythm,     txtPR,       txtQT,        txtEPosition, txtQRS,         txtTransitionalZone,
                        txtInterpretation, sstResult->findChild<QTabBar*>(), txtDiagnosis, cmdSavePrint,
                        cmdSave,       cmdExit};
    // Starts at 1 because each call links a box to the one before it: 24 entries give 23 links,
    // the first from the result date to the exam time.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    ui::on(cmdSave, &QPushButton::clicked, this, &frmECG::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmECG::cmdSavePrint_Click);
    ui::on(cmdExit, &QPushButton::clicked, this, &frmECG::cmdExit_Click);
    ui::on(cmdDoctor, &QPushButton::clicked, this, &frmECG::cmdDoctor_Click);
    ui::on(cmdReader, &QPushButton::clicked, this, &frmECG::cmdReader_Click);
    ui::on(cmdResident, &QPushButton::clicked, this, &frmECG::cmdResident_Click);
    // The key is passed by reference so that the handler can change it: the ID boxes set it to 0
    // on Enter.
    ui::onKeyPress(txtDoctorID, [this](int& k) { txtDoctorID_KeyPress(k); });
    ui::onKeyPress(txtCardiologistID, [this](int& k) { txtCardiologistID_KeyPress(k); });
    ui::onKeyPress(txtResidentID, [this](int& k) { txtResidentID_KeyPress(k); });
    // The ID boxes are not in this list because Enter there starts a look-up. The QRS,
    // transitional zone and diagnosis boxes are left out too, so Enter in them just starts a new
    // line.
    for (QWidget* w : std::initializer_list<QWidget*>{txtArate, txtVrate, txtRhythm, txtPR, txtQT, txtAxis, txtPwave,
                                                      txtDuration, txtInterpretation, txtBP, txtWeight})
        enterAsTab(w);
    ui::onKeyDown(dtpResultDate, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn)
            moveFocusOn();
    });
    // QLineEdit has no signal for gaining focus, so eventFilter() watches for the event instead.
    txtArate->installEventFilter(this);
}

frmECG::~frmECG() = default;

// KeyAscii is left unchanged, so the control still receives the Enter.
void frmECG::enterAsTab(QWidget* w) {
    ui::onKeyPress(w, [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn)
            moveFocusOn();
    });
}

// The queued call ends in focusNextPrevChild(true), so Enter in the weight box gets the same
// special step to the atrial rate as Tab does. With the window as its context, the call is dropped
// if the window is destroyed first.
void frmECG::moveFocusOn() {
    // After the key has reached its box (a line break in the comments), as a Tab typed after it would.
    QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
}

// Only observes the focus event; the result is left to the base class, so the box still handles
// it.
bool frmECG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtArate && event->type() == QEvent::FocusIn)
        txtArate_GotFocus();
    return ui::Form<frmECG>::eventFilter(watched, event);
}

bool frmECG::focusNextPrevChild(bool next) {
    // The readings follow the weight whichever tab is in front: the atrial rate brings its tab forward.
    if (next && focusWidget() == txtWeight) {
        // The tab has to come forward first: Qt does not give the focus to a widget on a hidden
        // page. With the diagnosis in front, the normal order would skip the readings altogether.
        txtArate_GotFocus();
        txtArate->setFocus(Qt::TabFocusReason);
        // Tells Qt that the focus has been moved, so it looks no further. Shift+Tab does not come
        // this way, because next is then false.
        return true;
    }
    return ui::Form<frmECG>::focusNextPrevChild(next);
}

// Index 0 is the result entry page, the first one added in the constructor; the number must follow
// if the pages are reordered.
void frmECG::txtArate_GotFocus() {
    sstResult->setCurrentIndex(0);
}

void frmECG::Form_Load() {
    move(0, 0);
    // Comes before fillHeader(), which takes the default result date and the exam time from
    // Module1.ServerDate.
    Module1.GetServerDate();

    Opening& o = opening();
    PatHospNum_ = o.PatHospNum;
    PatIdNum_ = o.PatIdNum;
    ShowRecord_ = o.ShowRecord;
    RequestNum_ = o.RequestNum;
    ViewingMode_ = o.ViewingMode;
    // Emptied before anything is looked up, so that a load that fails cannot pass its request on
    // to the next window.
    o = {};

    // fillHeader() dereferences doctor_, so it must exist by then.
    doctor_ = std::make_unique<clsCoDoctor>();
    fillHeader();
}

void frmECG::fillHeader() {
    // The patient search is passed on as a reference and so must exist. The outpatient search goes
    // as a plain pointer and is not checked here.
    if (!Module1.PatientSearch)
        throw db::Error(91, QStringLiteral("frmECG"), QStringLiteral("Object variable or With block variable not set"));
    // Kept for the window's lifetime: entries() takes ItemID and PatientType from it, and
    // SaveECGResult and requestMissing() test its flags.
    header_ = ecg::FillRequestHeader(RequestNum_, ecg::ECGHeader, *Module1.PatientSearch,
                                     Module1.OutpatientSearch.get(), *doctor_);
    const ecg::RequestHeader& h = header_;
    // Stops before any box is filled; requestMissing() then reports true.
    if (!h.RequestFound) {
        ui::MsgBox(QStringLiteral("Request %1 was not found.").arg(RequestNum_), ui::vbExclamation);
        return;
    }
    showHeader(h);
    txtExamName->setText(h.ExamName);
    txtDoctor->setText(h.Doctor);
    txtDoctorID->setText(h.DoctorID);
    // A request without a date gives the result the server's date; a new result's time is the server's.
    dtpResultDate->setDate(h.ResultDate.isValid() ? h.ResultDate : Module1.ServerDate.date());
    dtpExamTime->setTime(Module1.ServerDate.time());
    ViewingMode_ = h.ViewingMode;
    // A new result keeps empty readings and no cardiologist. For an existing one, LoadECGResult
    // may replace the date and time set just above.
    if (ViewingMode_) {
        txtCardiologistID->setText(h.CardiologistID);
        txtReader->setText(h.Reader);
        LoadECGResult();
    }
}

QString frmECG::readingText(ecg::Reading r) const {
    return plain(readingBox(r));
}

void frmECG::setReadingText(ecg::Reading r, const QString& text) {
    setPlain(readingBox(r), text);
}

// The single mapping between readings and boxes, used by load and save alike, so a reading returns
// to the box it came from. A new reading needs a case here; without one the result is null, which
// plain() and setPlain() do not accept.
QWidget* frmECG::readingBox(ecg::Reading r) const {
    switch (r) {
    case ecg::Atrial: return txtArate;
    case ecg::Ventricular: return txtVrate;
    case ecg::PWave: return txtPwave;
    case ecg::PRInterval: return txtPR;
    case ecg::QRSComplex: return txtQRS;
    case ecg::STSegment: return txtST_Twave;
    case ecg::TWave: return txtTwave;
    case ecg::QRSDuration: return txtDuration;
    case ecg::Comments: return txtInterpretation;
    case ecg::Rhythm: return txtRhythm;
    case ecg::BP: return txtBP;
    case ecg::ResidentID: return txtResidentID;
    case ecg::ExamTime: return txtExamTime;
    case ecg::Weight: return txtWeight;
    case ecg::QT: return txtQT;
    case ecg::Axis: return txtAxis;
    case ecg::TransitionalZone: return txtTransitionalZone;
    case ecg::Position: return txtEPosition;
    case ecg::Diagnosis: return txtDiagnosis;
    case ecg::ReadingCount: break;
    }
    return nullptr;
}

void frmECG::LoadECGResult() {
    const std::optional<ecg::StoredECGResult> stored = ecg::LoadECGResult(Module1.connection(), RequestNum_);
    if (!stored)
        return;
    // Counts on the enum running from 0 without gaps, since the same number picks the box and the
    // stored text.
    for (int r = 0; r < ecg::ReadingCount; ++r)
        setReadingText(static_cast<ecg::Reading>(r), stored->Readings[r]);
    // One stored value feeds both pickers: 5 March 14:30 gives the date 5 March and the time
    // 14:30. Without a valid date, the values set by fillHeader() stay.
    if (stored->ResultDate.isValid()) {
        dtpExamTime->setTime(stored->ResultDate.time());
        dtpResultDate->setDate(stored->ResultDate.date());
    }
    // Must follow the loop, which puts the resident's ID in its box. The name is looked up from
    // that ID, and has to be read before doctor_ is used for another search.
    doctor_->Search(txtResidentID->text());
    txtResident->setText(ecg::ResidentName(doctor_->FirstName(), doctor_->LastName()));
}

frmECG* OpenECG(const QString& requestNum) {
    return openForRequest<frmECG>(requestNum);
}
