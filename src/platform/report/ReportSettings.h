#pragma once

#include "platform/settings/Settings.h"

#include <QString>

namespace report {

// The folder that receives the PDF file of a report printed on a machine without a printer; empty means
// the user's documents folder.
inline const settings::SettingDecl PrintFolderSetting{"gc-client", "Reports", "PrintFolder", QString()};

// The folder of PrintFolderSetting, the user's documents folder when none is set.
QString PrintFolder();
void setPrintFolder(const QString& folder);

// The program's folder: templates named "\Reports\<Name>.rpt" are found below it. It is the folder of
// gc-client unless a test points it elsewhere (for example at the source tree).
QString ProgramFolder();
void setProgramFolder(const QString& folder);

// A template path as the windows write it (the program's folder followed by "\Reports\PriceList.rpt",
// or "\Reports\PriceList.rpt" alone) turned into a path of this machine.
QString TemplatePath(const QString& path);

} // namespace report
