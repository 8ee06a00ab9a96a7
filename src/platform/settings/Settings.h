#pragma once

#include <QString>
#include <QVariant>

namespace settings {

// One per-user setting of the program (application, section, key and the value read when it was
// never saved). Each setting is declared once, beside the code that uses it:
//   inline const settings::SettingDecl ShowExamInfo{"VARNEX-HIS ", "DepartmentModule", "showExamInfo", 1};
struct SettingDecl {
    QString app;
    QString section;
    QString key;
    QVariant defaultValue;
};

// The saved value, or the default when none was saved. A value is returned in the type of its default.
QVariant GetSetting(const SettingDecl& decl);
void SaveSetting(const SettingDecl& decl, const QVariant& value);
void DeleteSetting(const SettingDecl& decl);

// The folder that holds the settings file (the user's configuration folder unless set; tests point
// it at a temporary folder). An empty path goes back to the user's folder.
void setStorageFolder(const QString& folder);
QString storageFile();

} // namespace settings
