#pragma once

#include "platform/settings/Settings.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Form.h"

#include <QIcon>
#include <QMap>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
namespace ui {
class FlexGrid;
class RichTextBox;
}

// "Templates": the result forms of the revenue code being entered, each a numbered description with a
// rich-text body, listed, shown, edited and added; shown modally by the template result window.
class frmResultTemplates : public ui::Form<frmResultTemplates> {
    Q_OBJECT
  public:
    frmResultTemplates();

    // The number of lines a printed page of a result holds.
    static inline const settings::SettingDecl TotalLineBreaksPerPage{
        QStringLiteral("ROZURIRUVAZEDIV"), QStringLiteral("RESULTENTRY"), QStringLiteral("TOTALLINEBREAKSPERPAGE"),
        QStringLiteral("43")};

    QLabel* Label2 = nullptr;
    QLabel* lblFormatID = nullptr;
    QLabel* lblAreaSection = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtDescription = nullptr;
    QPushButton* cmdAdd = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid* Grid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QToolBar* tbrFormatting = nullptr;
    ui::RichTextBox* txtInterpretation = nullptr;
    QLabel* lblLineBreaks = nullptr;
    QLabel* lblPageNum = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAssign = nullptr;
    QPushButton* cmdAddInterpretation = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdDeleteForm = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label3 = nullptr;
    ui::FlexGrid* grdExams = nullptr;
    QCheckBox* chkSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdSet = nullptr;
    QLabel* imgCheck = nullptr;
    QLabel* imgUncheck = nullptr;
    QMap<QString, QIcon> imlToolbarIcons;
    ui::CommonDialog dlgtxtInterpretation{this};

    bool EditingFormat = false;
    // The revenue code whose forms the window keeps, handed by the window that opens it (its own result's
    // department, whatever the result list has opened since); read when the window loads.
    static inline QString ResultDeptCode;

    // The toolbar's button of that key (nullptr for none).
    QAction* Button(const QString& key) const;

    void init_grdExams();
    void InitGrid1();
    void SelectAlignLeft();
    void SelectAlignCenter();
    void SelectAlignRight();

    void tbrFormatting_ButtonClick(const QString& key);
    void Grid1_Click();
    void Grid1_DblClick();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdAddInterpretation_Click();
    void Command1_Click();
    void cmdDeleteForm_Click();
    void cmdAssign_Click();
    void cmdSet_Click();
    void cmdClose_Click();
    void chkSelect_Click();
    void grdExams_Click();
    void txtInterpretation_SelChange();
    void txtInterpretation_KeyDown(int& KeyCode, int Shift);

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void Reset();
    void LoadTemplateList();
    void ShowExamChecks();
    void OpenAssignPanel();
    void ChooseFont();
    void ChooseColor();
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void ToggleBullets();
    void MakeLowerCase();
    void MakeUpperCase();
    void changeSelectionCase(bool upper);
    void SetSubscript();
    void SetSuperscript();
    void ResetAddFormCaption();
    int CountFormatRows(const QString& formatID);
    void alignSelection(int alignment, const QString& key);

    QString revenueID_;
    bool counterErrorShown_ = false;
    bool formatKeyTaken_ = false; // the key just pressed a toolbar button
};
