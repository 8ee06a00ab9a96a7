#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "request_dialogs/PickerPricing.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The examination pickers: check-box lists of one department's examinations each, shown by the request
// form when the department's line of its Other Departments list is ticked. Ticking an examination runs
// the request checks and the remarks dialog, prices it and adds one order row to the request form;
// unticking it removes that row; Close unticks the department's line in the request form and hides the
// picker, which keeps its ticks for the next showing.
namespace request_dialogs {

// What tells the pickers apart.
struct PickerSpec {
    QString Caption;
    int Width, Height;                            // inside of the window, twips
    int ListLeft, ListTop, ListWidth, ListHeight; // twips
    int CloseLeft, CloseTop, CloseWidth, CloseHeight;
    QString DeptCode;
    QString ListName; // the order row's LIST
    PickerPricing Pricing;
    bool WritesStatAndAmount = true; // audiometry writes neither
    bool TitleCloseBox = false;      // neurology has a close box in its title bar
    QString ButtonFont;              // "" for the window's own font
};

// The logic of one picker on its list and hidden department box.
class PickerLogic {
  public:
    PickerLogic(const PickerSpec& spec, QWidget* window, ui::CheckList* list, QLineEdit* deptBox);

    // The list's Click: the clicked line's tick decides.
    void Click();
    // The Close button: unticks the department's line in the request form and hides the picker.
    void Close();

    // Kept from one click to the next.
    QString CurrentLine;
    bool InOrders = false;

  private:
    void CheckExamInOrders();
    void RemoveExamFromOrders();
    void UncheckLine(int index);
    void AddOrderRow(int index);

    const PickerSpec& spec_;
    QWidget* window_;
    ui::CheckList* list_;
    QLineEdit* deptBox_;
};

// A picker window with its default instance. The window builds its controls (the list, the Close
// button and the hidden department box under the names its department gives them) and hands them to
// init().
template <class T> class ExamPicker : public ui::Form<T> {
  public:
    PickerLogic& logic() { return *logic_; }

  protected:
    void init(const PickerSpec& spec, ui::CheckList* list, QPushButton* close, QLineEdit* deptBox);
    void closeEvent(QCloseEvent* e) override;

  private:
    std::unique_ptr<PickerLogic> logic_;
};

// Lays the controls out and wires them; the same for every picker.
void buildPicker(QWidget* window, const PickerSpec& spec, ui::CheckList* list, QPushButton* close,
                 QLineEdit* deptBox, PickerLogic& logic);
// Closing the window from its title bar (the neurology picker has a close box) runs Close: the picker
// is hidden and keeps its list and ticks.
void pickerCloseBox(PickerLogic& logic);

template <class T>
void ExamPicker<T>::init(const PickerSpec& spec, ui::CheckList* list, QPushButton* close, QLineEdit* deptBox) {
    logic_ = std::make_unique<PickerLogic>(spec, this, list, deptBox);
    buildPicker(this, spec, list, close, deptBox, *logic_);
}

template <class T> void ExamPicker<T>::closeEvent(QCloseEvent* e) {
    if (!logic_) {
        ui::Form<T>::closeEvent(e);
        return;
    }
    e->ignore();
    pickerCloseBox(*logic_);
}

// The list of a picker by its order-row name ("lstListPT" ...); nullptr for another name. Naming the
// list loads its picker, as referring to it would.
ui::CheckList* pickerList(const QString& listName);
// The hidden department box of the picker that serves a department code ("PT", "CT", "PA", "AU",
// "HS", "NU", "NE"); nullptr for another code. Naming it loads the picker.
QLineEdit* pickerDeptBox(const QString& deptCode);
// Shows the picker of a department code modally over the owner.
void showPicker(const QString& deptCode, QWidget* owner);

} // namespace request_dialogs

// The seven pickers.
class frmPTFile : public request_dialogs::ExamPicker<frmPTFile> {
    Q_OBJECT
  public:
    frmPTFile();
    ui::CheckList* lstListPT;
    QPushButton* cmdPTExit;
    QLineEdit* txtPtDept;
};

class frmCTfile : public request_dialogs::ExamPicker<frmCTfile> {
    Q_OBJECT
  public:
    frmCTfile();
    ui::CheckList* lstListCT;
    QPushButton* cmdCtexit;
    QLineEdit* txtCtdept;

  protected:
    void Form_Load() override;
};

class frmRTfile : public request_dialogs::ExamPicker<frmRTfile> {
    Q_OBJECT
  public:
    frmRTfile();
    ui::CheckList* lstListRTS;
    QPushButton* cmdRTExit;
    QLineEdit* txtRTdept;
};

class frmNuclear : public request_dialogs::ExamPicker<frmNuclear> {
    Q_OBJECT
  public:
    frmNuclear();
    ui::CheckList* lstListNuclear;
    QPushButton* cmdNUexit;
    QLineEdit* txtNUDept;
};

class frmAudio : public request_dialogs::ExamPicker<frmAudio> {
    Q_OBJECT
  public:
    frmAudio();
    ui::CheckList* lstListAudio;
    QPushButton* cmdAUexit;
    QLineEdit* txtAUDept;
};

class frmHeart : public request_dialogs::ExamPicker<frmHeart> {
    Q_OBJECT
  public:
    frmHeart();
    ui::CheckList* lstListHS;
    QPushButton* cmdHSexit;
    QLineEdit* txtHSDept;
};

class frmNeuRoExams : public request_dialogs::ExamPicker<frmNeuRoExams> {
    Q_OBJECT
  public:
    frmNeuRoExams();
    ui::CheckList* lstListNeuro;
    QPushButton* cmdNEexit;
    QLineEdit* txtNEDept;
};
