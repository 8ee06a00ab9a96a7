/*
 * Builds the dialog in which the result forms of one revenue code are listed, read, edited and
 * added, and moves it between browsing and editing. Loading copies the static ResultDeptCode into
 * revenueID_ and calls Reset, which locks the body, empties the fields and refills the list. A row
 * click then loads a form and sets EditingFormat, a confirmed double-click unlocks its body, and
 * New clears the fields for a fresh entry. Save hands that flag and the form number to the
 * database call and goes back through Reset, so the list is read again. The assignment panel keeps
 * its ticks in a grid column until Set writes them.
 */
#include "results/ui/frmResultTemplates.h"

#include "core/Module1.h"
#include "results/ui/ResultPickers.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/error/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Twips.h"
#include "results/ResultTemplates.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace {

using Align = ui::RichTextBox::Alignment;

QPushButton* button(const QString& caption, QWidget* parent, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    ui::place(b, left, top, width, height);
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter in the
    // description box could then press one of them.
    b->setAutoDefault(false);
    return b;
}

// The standard pixmap is what shows on a platform whose icon theme lacks the name. It comes from
// the application style, so a QApplication must already exist.
QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}


} // namespace

frmResultTemplates::frmResultTemplates() {
    setObjectName(QStringLiteral("frmResultTemplates"));
    setCaption(QStringLiteral("Templates"));
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here remain, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 11535, 7260);
    // Reads back the size that place has just given the window, so it has to follow that call.
    setFixedSize(size());

    lblAreaSection = new QLabel(QStringLiteral("-----"), this);
    ui::setFont(lblAreaSection, QStringLiteral("MS Sans Serif"), 12, true);
    ui::place(lblAreaSection, 120, 120, 3480, 360);
    Label2 = new QLabel(QStringLiteral("FormatID: "), this);
    ui::place(Label2, 3840, 180, 855, 255);
    lblFormatID = new QLabel(QStringLiteral("ID"), this);
    ui::place(lblFormatID, 4695, 180, 1200, 255);
    Label1 = new QLabel(QStringLiteral("Desciption:"), this);
    ui::place(Label1, 3840, 585, 855, 255);
    txtDescription = new QLineEdit(this);
    ui::setMaxLength(txtDescription, 100); // the column holds 100 characters
    // New is what opens this box for typing, and Save closes it again; the edit prompt on a
    // double-click unlocks the body alone.
    txtDescription->setReadOnly(true);
    ui::place(txtDescription, 4695, 540, 5400, 315);
    cmdAdd = button(QStringLiteral("&New"), this, 10215, 510, 1200, 375);
    cmdAdd->setEnabled(false);

    Frame2 = new QGroupBox(QStringLiteral("RESULT FORMS"), this);
    ui::place(Frame2, 120, 540, 3600, 6000);
    Grid1 = new ui::FlexGrid(Frame2);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Positions are relative to the parent frame: 120 + 3360 leaves a margin of 120 in the frame's
    // width of 3600, and 300 + 5580 leaves 120 of its height of 6000. Resizing the frame means
    // recomputing these by hand, as there is no layout manager.
    ui::place(Grid1, 120, 300, 3360, 5580);

    Frame1 = new QGroupBox(QStringLiteral("INTERPRETATION"), this);
    ui::place(Frame1, 3840, 960, 7575, 5580);
    tbrFormatting = new QToolBar(Frame1);
    tbrFormatting->setObjectName(QStringLiteral("tbrFormatting"));
    tbrFormatting->setIconSize(QSize(16, 16));
    ui::place(tbrFormatting, 120, 240, 7335, 420);
    txtInterpretation = new ui::RichTextBox(Frame1);
    txtInterpretation->setObjectName(QStringLiteral("txtInterpretation"));
    ui::place(txtInterpretation, 120, 690, 7335, 4770);

    // This label and lblPageNum stay hidden, yet txtInterpretation_SelChange writes the caret's
    // line and page into them, so they must exist before the body's signals are connected.
    lblLineBreaks = new QLabel(QStringLiteral("1"), Frame1);
    lblLineBreaks->setAlignment(Qt::AlignCenter);
    lblLineBreaks->setVisible(false);
    lblPageNum = new QLabel(QStringLiteral("1"), Frame1);
    lblPageNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPageNum->setToolTip(QStringLiteral("double-click for result template settings"));
    lblPageNum->setVisible(false);

    // The assignment panel over the template box; nothing shows it but Assign, which is never shown.
    Frame3 = new QGroupBox(Frame1);
    // The same rectangle as txtInterpretation in the same parent. Being created later, the panel
    // is stacked above the body and covers it while visible.
    ui::place(Frame3, 120, 690, 7335, 4770);
    Label3 = new QLabel(QStringLiteral("Choose exam/s for the format."), Frame3);
    Label3->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    ui::place(Label3, 120, 120, 4000, 255);
    grdExams = new ui::FlexGrid(Frame3);
    ui::place(grdExams, 120, 420, 7095, 3720);
    chkSelect = new QCheckBox(QStringLiteral("Select All"), Frame3);
    ui::place(chkSelect, 120, 4260, 1500, 315);
    cmdSet = button(QStringLiteral("&Set"), Frame3, 4815, 4230, 1095, 375);
    cmdClose = button(QStringLiteral("&Close"), Frame3, 6030, 4230, 1095, 375);
    // The two hidden labels only hold the tick pictures: the grid code takes their pixmaps for
    // column 0 of the exam grid.
    imgCheck = new QLabel(Frame3);
    imgCheck->setPixmap(themeIcon("checkbox-checked", QStyle::SP_DialogApplyButton).pixmap(12, 12));
    imgCheck->setVisible(false);
    imgUncheck = new QLabel(Frame3);
    imgUncheck->setPixmap(themeIcon("checkbox", QStyle::SP_DialogCancelButton).pixmap(12, 12));
    imgUncheck->setVisible(false);
    Frame3->setVisible(false);

    cmdAssign = button(QStringLiteral("A&ssign"), this, 120, 6720, 1095, 375);
    cmdAddInterpretation = button(QStringLiteral("&Add Form"), this, 1335, 6720, 1335, 375);
    Command1 = button(QStringLiteral("C&reate"), this, 2790, 6720, 1095, 375);
    cmdDeleteForm = button(QStringLiteral("&Delete Form"), this, 4005, 6720, 1335, 375);
    // Hidden but still connected, and Reset and Grid1_Click go on setting the enabled state of
    // Assign and Delete, so the pointers must stay valid.
    for (QPushButton* b : {cmdAssign, cmdAddInterpretation, Command1, cmdDeleteForm})
        b->setVisible(false);
    cmdSave = button(QStringLiteral("&Save"), this, 8880, 6720, 1200, 420);
    cmdSave->setEnabled(false);
    cmdCancel = button(QStringLiteral("&Cancel"), this, 10215, 6720, 1200, 420);
    // Esc saves while Save is enabled and does nothing while it is not; Cancel never takes it.
    ui::setCancel(cmdSave);

    // Looked up by the picture name in the table below, which need not equal the button's key:
    // Image uses "Paste" and AlignCenter uses "Center". A name absent from this map yields an
    // empty icon.
    imlToolbarIcons = {
        {"Font", themeIcon("preferences-desktop-font", QStyle::SP_FileDialogDetailedView)},
        {"Bold", themeIcon("format-text-bold", QStyle::SP_ArrowUp)},
        {"Italic", themeIcon("format-text-italic", QStyle::SP_ArrowRight)},
        {"Underline", themeIcon("format-text-underline", QStyle::SP_ArrowDown)},
        {"Paste", themeIcon("edit-paste", QStyle::SP_DialogOpenButton)},
        {"Color", themeIcon("format-text-color", QStyle::SP_DesktopIcon)},
        {"Lowercase", themeIcon("format-text-lowercase", QStyle::SP_ArrowBack)},
        {"Uppercase", themeIcon("format-text-uppercase", QStyle::SP_ArrowForward)},
        {"AlignLeft", themeIcon("format-justify-left", QStyle::SP_ToolBarHorizontalExtensionButton)},
        {"Center", themeIcon("format-justify-center", QStyle::SP_TitleBarNormalButton)},
        {"AlignRight", themeIcon("format-justify-right", QStyle::SP_ToolBarVerticalExtensionButton)},
        {"Bullets", themeIcon("format-list-unordered", QStyle::SP_FileDialogListView)},
    };
    // One toolbar entry: key is the string that tbrFormatting_ButtonClick and Button compare,
    // picture names an icon in the map above, and group marks the mutually exclusive alignment
    // buttons. An entry with a null key becomes a separator.
    struct Btn {
        const char *key, *tip, *picture;
        bool group;
    };
    const Btn buttons[] = {{"Font", "", "Font", false},
                           {nullptr, nullptr, nullptr, false},
                           {"Bold", "Bold", "Bold", false},
                           {"Italic", "Italic", "Italic", false},
                           {"Underline", "Underline", "Underline", false},
                           {nullptr, nullptr, nullptr, false},
                           {"Image", "Load an Image to Text Area", "Paste", false},
                           {"Color", "Color", "Color", false},
                           {"Lowercase", "Lower Case", "Lowercase", false},
                           {"Uppercase", "Upper Case", "Uppercase", false},
                           {nullptr, nullptr, nullptr, false},
                           {"AlignLeft", "Align Left", "AlignLeft", true},
                           {"AlignCenter", "Center", "Center", true},
                           {"AlignRight", "Align Right", "AlignRight", true},
                           {"Bullets", "Bullets", "Bullets", false},
                           {nullptr, nullptr, nullptr, false}};
    // Exclusive, so pressing one alignment releases the others without code in the handlers.
    auto* alignGroup = new QActionGroup(tbrFormatting);
    alignGroup->setExclusive(true);
    for (const Btn& b : buttons) {
        if (!b.key) {
            tbrFormatting->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        auto* a = tbrFormatting->addAction(imlToolbarIcons.value(QLatin1String(b.picture)), QString());
        a->setObjectName(key);
        // The key travels as the action's data, from which both the click handler and Button read
        // it. Separators get none, so they never match a real key.
        a->setData(key);
        a->setCheckable(true); // pressed or released only as the program sets it
        a->setToolTip(QLatin1String(b.tip));
        if (key == QLatin1String("Font")) {
            a->setText(QString(11, QLatin1Char(' ')));
            a->setToolTip(QString());
        }
        if (b.group)
            alignGroup->addAction(a);
        // The entry keeps its place in the table but is neither visible nor usable, and
        // tbrFormatting_ButtonClick has no branch for its key.
        if (key == QLatin1String("Image")) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    // actionTriggered comes from a click or from trigger(), not from setChecked, so the handlers
    // can set a button's look without starting this again.
    ui::on(tbrFormatting, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString key = a->data().toString();
        // A plain button's look follows the program only: the click's own toggle is undone here.
        if (!a->actionGroup())
            a->setChecked(!a->isChecked());
        // With Bold released, a click first presses it, the undo above releases it, and ToggleBold
        // then sets it from the selection. Alignment buttons skip the undo because their group
        // already keeps exactly the clicked one pressed.
        tbrFormatting_ButtonClick(key);
    });

    ui::on(Grid1, &ui::FlexGrid::Click, this, &frmResultTemplates::Grid1_Click);
    ui::on(Grid1, &ui::FlexGrid::DblClick, this, &frmResultTemplates::Grid1_DblClick);
    // From the keyboard, Space on the list is a click on its current row and Enter a double-click.
    ui::on(Grid1, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii != ui::vbKeyReturn && KeyAscii != ui::vbKeySpace)
            return;
        // Kept before KeyAscii is zeroed, since the zero that swallows the key would also lose
        // which key it was.
        const bool edit = KeyAscii == ui::vbKeyReturn;
        KeyAscii = 0;
        // Runs for Enter too, so that the current row's form is in the fields before the edit
        // question unlocks the body.
        Grid1_Click();
        if (edit)
            Grid1_DblClick();
    });
    ui::on(cmdAdd, &QPushButton::clicked, this, &frmResultTemplates::cmdAdd_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmResultTemplates::cmdSave_Click);
    ui::on(cmdCancel, &QPushButton::clicked, this, &frmResultTemplates::cmdCancel_Click);
    ui::on(cmdAddInterpretation, &QPushButton::clicked, this, &frmResultTemplates::cmdAddInterpretation_Click);
    ui::on(Command1, &QPushButton::clicked, this, &frmResultTemplates::Command1_Click);
    ui::on(cmdDeleteForm, &QPushButton::clicked, this, &frmResultTemplates::cmdDeleteForm_Click);
    ui::on(cmdAssign, &QPushButton::clicked, this, &frmResultTemplates::cmdAssign_Click);
    ui::on(cmdSet, &QPushButton::clicked, this, &frmResultTemplates::cmdSet_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmResultTemplates::cmdClose_Click);
    ui::on(chkSelect, &QCheckBox::clicked, this, &frmResultTemplates::chkSelect_Click);
    ui::on(grdExams, &ui::FlexGrid::Click, this, &frmResultTemplates::grdExams_Click);
    ui::on(txtInterpretation, &ui::RichTextBox::SelChange, this, &frmResultTemplates::txtInterpretation_SelChange);
    ui::onKeyDown(txtInterpretation, [this](int& KeyCode, int Shift) { txtInterpretation_KeyDown(KeyCode, Shift); });
    // Key down comes before key press, so the flag set by txtInterpretation_KeyDown still stands
    // for the character of the same stroke. Clearing it after one use lets the next typed letter
    // through.
    ui::onKeyPress(txtInterpretation, [this](int& KeyAscii) {
        if (formatKeyTaken_) // the character a formatting key would type
            KeyAscii = 0;
        formatKeyTaken_ = false;
    });

    // A new form is written top to bottom: description, New, the body, then the toolbar's buttons (the
    // selection stays in the body while a button has the focus), Save, Cancel; the list comes last, one
    // Shift+Tab back from the description where the window opens.
    QList<QWidget*> order{txtDescription, cmdAdd, txtInterpretation};
    for (QAction* a : tbrFormatting->actions())
        if (QWidget* b = tbrFormatting->widgetForAction(a); b && !a->isSeparator()) {
            // Buttons of a QToolBar take no focus by default. TabFocus lets the keyboard reach
            // them, while a mouse click still leaves the focus in the body.
            b->setFocusPolicy(Qt::TabFocus);
            order << b;
        }
    order << cmdSave << cmdCancel << Grid1;
    // Qt builds the chain from pairs and needs them in sequence: first to second, then second to
    // third. A widget inserted into the list above is linked to both neighbours without further
    // code.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Callers use the result at once without a null check, so each key they pass has to stand in the
// constructor's button table. Renaming a key there means renaming it in the handlers too.
QAction* frmResultTemplates::Button(const QString& key) const {
    for (QAction* a : tbrFormatting->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

void frmResultTemplates::Form_Load() {
    // The static must be filled before the window loads. From here on the window works on its own
    // copy, so a later change of the static does not switch the department in the middle of an
    // edit.
    revenueID_ = ResultDeptCode;
    // Gives each showing its own single message from the page counter.
    counterErrorShown_ = false;
    Reset();
}

void frmResultTemplates::Form_Activate() {
    txtDescription->setFocus();
}


// Returns the window to browsing: New enabled, Save disabled, body locked, no form being edited.
// Whatever the fields hold is dropped, so a caller that wants to keep it writes to the database
// first. revenueID_ must be set, because both the heading and the list depend on it.
void frmResultTemplates::Reset() {
    cmdAdd->setEnabled(true);
    cmdSave->setEnabled(false);
    EditingFormat = false;
    cmdDeleteForm->setEnabled(false);
    cmdAssign->setEnabled(false);
    txtDescription->clear();
    txtInterpretation->setTextRTF(QString());
    txtInterpretation->setLocked(true);
    lblFormatID->clear();
    lblAreaSection->setText(revenueID_);
    Grid1->setColWidth(0, 400);
    Grid1->setColWidth(1, 900);
    LoadTemplateList();
}

void frmResultTemplates::LoadTemplateList() {
    // Grid1_Click relies on the columns filled here: the form's number in 1, its description in 2
    // and its rich-text body in 3.
    results::ShowResultForms(Grid1, results::LoadResultForms(Module1.connection(), revenueID_), 600, 2300);
}

void frmResultTemplates::InitGrid1() {
    Grid1->setCols(4);
    const int widths[] = {200, 1000, 3000, 0};
    for (int c = 0; c < 4; ++c)
        Grid1->setColWidth(c, widths[c]);
}

void frmResultTemplates::Grid1_Click() {
    // Locking comes before the row check, so that any click ends body editing; a new confirmed
    // double-click is needed to type again.
    txtInterpretation->setLocked(true);
    const int row = Grid1->Row();
    // An empty list, the heading row and a row without a number all count as no form. The fields
    // then keep what they showed, but EditingFormat is cleared so that nothing is taken for an
    // existing form.
    if (Grid1->Rows() <= Grid1->FixedRows() || row < Grid1->FixedRows() || Grid1->TextMatrix(row, 1).isEmpty()) {
        EditingFormat = false;
        return;
    }
    // More than a display: Save and Set read the form's number back from this label.
    lblFormatID->setText(Grid1->TextMatrix(row, 1));
    txtDescription->setText(Grid1->TextMatrix(row, 2));
    txtInterpretation->setTextRTF(Grid1->TextMatrix(row, 3));
    cmdAddInterpretation->setText(QStringLiteral("&Update Form"));
    EditingFormat = true;
    cmdAssign->setEnabled(true);
    cmdDeleteForm->setEnabled(true);
}

void frmResultTemplates::Grid1_DblClick() {
    // No is the default button, so a stray Enter after a double-click leaves the form locked.
    if (ui::MsgBox(QStringLiteral("Do You Want To Edit the Template?"),
                   ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, QString()) != ui::vbYes)
        return;
    cmdSave->setEnabled(true);
    txtInterpretation->setLocked(false);
    txtInterpretation->setFocus();
}

void frmResultTemplates::cmdAdd_Click() {
    txtDescription->clear();
    txtInterpretation->setTextRTF(QString());
    // Stays disabled until Save or Reset enables it, so a second press cannot wipe a description
    // being typed.
    cmdAdd->setEnabled(false);
    txtInterpretation->setLocked(false);
    txtDescription->setReadOnly(false);
    cmdSave->setEnabled(true);
    // Tells the coming save that this is a new form and not a change to the row last clicked.
    EditingFormat = false;
    ui::MsgBox(QStringLiteral("Please write a description for the new format."), ui::vbOKOnly + ui::vbInformation,
               QStringLiteral("Message"));
    // Set after the message box, which holds the focus while it is open.
    txtDescription->setFocus();
}

void frmResultTemplates::cmdSave_Click() {
    // A form read with a picture or a table is saved over only when the user agrees; No keeps editing.
    if (!results::SaveWithoutDroppedContent(txtInterpretation, QStringLiteral("form")))
        return;
    cmdAdd->setEnabled(true);
    txtDescription->setReadOnly(true);
    txtInterpretation->setLocked(true);
    // The database gets the text as StoredInterpretation returns it. The box is reloaded only when
    // that differs from what it holds.
    const QString rtf = results::StoredInterpretation(txtInterpretation->TextRTF());
    if (rtf != txtInterpretation->TextRTF())
        txtInterpretation->setTextRTF(rtf);
    results::SaveResultForm(Module1.connection(), EditingFormat, lblFormatID->text(), revenueID_,
                            txtDescription->text(), rtf);
    // Reached only when the write did not throw; after a failed write the typed text is still in
    // the box.
    Reset();
}

void frmResultTemplates::cmdCancel_Click() {
    // vbFormCode is the Visual Basic reason code for a close asked for by the program itself.
    unload(ui::vbFormCode);
}

void frmResultTemplates::cmdAddInterpretation_Click() {
    // A description is required here, and the early return leaves the fields untouched for the
    // user to complete.
    if (txtDescription->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please write a description for the new format."),
                   ui::vbOKOnly + ui::vbInformation, QStringLiteral("Message"));
        txtDescription->setFocus();
        return;
    }
    if (!EditingFormat) {
        db::Connection& c = Module1.connection();
        db::Transaction t(c);
        results::AddResultForm(c, revenueID_, txtDescription->text(), nullptr);
        // Committed before Reset, so the list that Reset reads again already contains the new
        // form.
        t.commit();
    }
    Reset();
}

void frmResultTemplates::ResetAddFormCaption() {
    cmdAddInterpretation->setText(QStringLiteral("&Add Form"));
}

void frmResultTemplates::Command1_Click() {
    Reset();
    txtDescription->setFocus();
}

void frmResultTemplates::cmdDeleteForm_Click() {
    // The number comes from the grid's current row, not from lblFormatID. The row count check
    // keeps an empty list from passing on the heading's text.
    if (Grid1->Rows() > Grid1->FixedRows())
        results::DeleteResultForm(Module1.connection(), revenueID_, Grid1->TextMatrix(Grid1->Row(), 1));
    Reset();
}

int frmResultTemplates::CountFormatRows(const QString& formatID) {
    // The number is bound as a parameter. An empty or non-numeric formatID becomes 0 through
    // toLongLong, and the query then looks for form 0.
    return static_cast<int>(Module1.connection()
                                .open(QStringLiteral("SELECT Interpretation FROM Clinical_Area..tbGenericResultFormats"
                                                     " WHERE FormatID = ?"),
                                      {formatID.toLongLong()})
                                .rows()
                                .size());
}

void frmResultTemplates::cmdAssign_Click() {
    OpenAssignPanel();
}

// Reads the exams of the revenue code and draws their ticks; also called after Set to show what
// was stored. With no exams it returns early and leaves the panel open with the grid as it was.
void frmResultTemplates::OpenAssignPanel() {
    Frame3->setVisible(true);
    const auto exams = results::LoadExamAssignments(Module1.connection(), revenueID_);
    if (exams.empty())
        return;
    grdExams->Clear();
    grdExams->setCols(5);
    // One more than the exams, for the heading: three exams make four rows, and exam 0 goes to row
    // 1. The size must be set before the cells are written.
    grdExams->setRows(static_cast<int>(exams.size()) + 1);
    grdExams->setFixedRows(1);
    for (int i = 0; i < static_cast<int>(exams.size()); ++i) {
        grdExams->setTextMatrix(i + 1, 1, exams[i].ExamID);
        grdExams->setTextMatrix(i + 1, 2, exams[i].Description);
        grdExams->setTextMatrix(i + 1, 3, exams[i].Format);
        grdExams->setTextMatrix(i + 1, 4, exams[i].Status);
    }
    init_grdExams();
    // Last, because the pictures are chosen from the status text that the loop put in column 4.
    ShowExamChecks();
}

void frmResultTemplates::init_grdExams() {
    grdExams->setCols(5);
    // In a FlexGrid format string the bar separates columns and < aligns left, so this heads
    // columns 0 to 2, the first one blank for the tick.
    grdExams->setFormatString(QStringLiteral("|<ExamID |<Description"));
    grdExams->setTextMatrix(0, 3, QStringLiteral("Format"));
    grdExams->setTextMatrix(0, 4, QStringLiteral("Status"));
    // Width 0 hides column 4, which holds the tick itself as "1" or "0".
    const int widths[] = {300, 800, 3600, 800, 0};
    for (int c = 0; c < 5; ++c)
        grdExams->setColWidth(c, widths[c]);
}

void frmResultTemplates::ShowExamChecks() {
    // setCellPicture works on the current cell, so the loop has to move Row and Col through the
    // grid. Redrawing is off meanwhile to avoid flicker.
    grdExams->setRedraw(false);
    for (int r = grdExams->FixedRows(); r < grdExams->Rows(); ++r) {
        grdExams->setRow(r);
        grdExams->setCol(0);
        grdExams->setCellPicture(grdExams->TextMatrix(r, 4) == QLatin1String("1") ? imgCheck->pixmap()
                                                                                  : imgUncheck->pixmap());
    }
    // Moves the current cell off the tick column; the current row is left on the last exam.
    grdExams->setCol(1);
    grdExams->setRedraw(true);
}

void frmResultTemplates::grdExams_Click() {
    const int r = grdExams->Row();
    if (r < grdExams->FixedRows())
        return;
    grdExams->setCol(0);
    // The text in column 4 is the real state and the picture only shows it. Anything but "1"
    // counts as unticked, so "0" or an empty status turns to "1", and "1" turns to "0".
    const bool on = grdExams->TextMatrix(r, 4) != QLatin1String("1");
    grdExams->setTextMatrix(r, 4, on ? QStringLiteral("1") : QStringLiteral("0"));
    grdExams->setCellPicture(on ? imgCheck->pixmap() : imgUncheck->pixmap());
}

void frmResultTemplates::chkSelect_Click() {
    const bool on = chkSelect->isChecked();
    for (int r = grdExams->FixedRows(); r < grdExams->Rows(); ++r) {
        // Text and picture change together, since Set reads the text while the user sees the
        // picture. Ticks made one by one are overwritten.
        grdExams->setTextMatrix(r, 4, on ? QStringLiteral("1") : QStringLiteral("0"));
        grdExams->setRow(r);
        grdExams->setCol(0);
        grdExams->setCellPicture(on ? imgCheck->pixmap() : imgUncheck->pixmap());
    }
}

void frmResultTemplates::cmdSet_Click() {
    std::vector<results::ExamAssignment> exams;
    // Unticked exams are sent as well, with their status, so the list describes the whole grid and
    // not only the ticked rows. Description and format are left empty.
    for (int r = grdExams->FixedRows(); r < grdExams->Rows(); ++r)
        exams.push_back({grdExams->TextMatrix(r, 1), {}, {}, grdExams->TextMatrix(r, 4)});
    // With no current user the employee code is passed as an empty string.
    results::AssignFormat(Module1.connection(), revenueID_, lblFormatID->text(),
                          Module1.CurrentUser ? Module1.CurrentUser->employeecode() : QString(), exams);
    ui::MsgBox(QStringLiteral("Format Successfully assigned."), ui::vbOKOnly + ui::vbInformation,
               QString());
    // Loads the assignments again from the database, so the ticks shown are the stored ones; the
    // panel stays open until Close.
    OpenAssignPanel();
}

void frmResultTemplates::cmdClose_Click() {
    // Only hides the panel. Ticks that were not Set are not written.
    Frame3->setVisible(false);
}
