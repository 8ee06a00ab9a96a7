#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// "Access Rights": the administrator's editor of a user's rights in this module. The user is found in
// the list of the module's users; his menu rights are ticked or cleared on three tabs, a setting is
// chosen for each revenue code on the fourth, and Save stores them all at once.
class frmUserSettings : public ui::Form<frmUserSettings> {
    Q_OBJECT
  public:
    frmUserSettings();

    // Tab "Users".
    QTabWidget* sstUserSetting;
    QLabel* Label2;
    QLineEdit* txtSearch;
    ui::FlexGrid* grdUsers;
    QLabel* Label3;
    // Tab "User Setting".
    QLabel* Label1;
    QLabel* lblName;
    QTabWidget* tabMenu;
    ui::FlexGrid* grdMenu;
    ui::FlexGrid* grdFile;
    ui::FlexGrid* grdReports;
    ui::FlexGrid* grdRevenues;
    QComboBox* cmbSet;
    QPushButton* cmdDelete;
    QCheckBox* chkSelect;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QLabel* imgCheck;
    QLabel* imgUncheck;

    void Grid_Init();
    void LoadEmployees();
    void LoadMenus();
    void grdMenu_Init();
    void grdFile_Init();
    void grdReports_Init();
    void grdRevenues_Init();
    void LoadGridImage();
    void Fill_ComboList();

    // The chosen user's employee ID.
    QString UserID() const { return userID_; }
    // Whether the row of a rights grid shows the ticked picture (false for the empty one).
    bool Ticked(ui::FlexGrid* grid, int row);

    void txtSearch_Change();
    void txtSearch_KeyDown(int& KeyCode, int Shift);
    void grdUsers_Click();
    void grdUsers_KeyPress(int& KeyAscii);
    void sstUserSetting_Click(int PreviousTab);
    void tabMenu_Click();
    void rightsGrid_Click(ui::FlexGrid* grid);
    void rightsGrid_KeyPress(ui::FlexGrid* grid, int& KeyAscii);
    void chkSelect_Click();
    void grdRevenues_Click();
    void grdRevenues_KeyPress(int& KeyAscii);
    void grdRevenues_LeaveCell();
    void cmbSet_Click();
    void cmbSet_KeyPress(int& KeyAscii);
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    // frmUserSettings_revenues.cpp: the setting list laid over the Setting cells of grdRevenues.
    void ShowSettingCombo();
    bool ApplyRevenueSetting(const QString& text);
    void MoveToNextSettingRow();
    void placeSettingCombo();
    void hideSettingCombo();
    void updateLeftRow(int row);
    void setRevenueRow(int row, const QString& setting);
    QString settingEntry(const QString& text) const;
    bool settingDuplicated(int row, const QString& setting) const;
    bool onLastRow() const;

    ui::FlexGrid* gridOfTab(int tab) const;
    // The status column of a rights grid.
    int statusCol(const ui::FlexGrid* grid) const;
    void setStatus(ui::FlexGrid* grid, int row, bool on);
    void setPicture(ui::FlexGrid* grid, int row, bool ticked);
    void showRows(ui::FlexGrid* grid, const db::Recordset& rs);
    void chooseUser(int row);
    void openUserSetting(bool open);

    QString userID_;
    bool armed_ = false;      // the setting list follows choices only after the first click on the grid
    int settingRow_ = -1;     // the row of grdRevenues the setting list is laid over; -1: not placed
    bool windowMoves_ = false; // the window walks the cells itself: not a move that leaves a cell
    int shownTab_ = 0;
};
