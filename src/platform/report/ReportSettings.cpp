/*
 * Resolves the folders reports use: the print folder is looked up in the settings on each call,
 * while a program folder set here lasts only as long as the process and anchors template paths.
 */
#include "platform/report/ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace report {

namespace {
// Returned by reference, so the setter changes the very string the getter reads.
QString& programFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString PrintFolder() {
    const QString folder = settings::GetSetting(PrintFolderSetting).toString();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

void setPrintFolder(const QString& folder) {
    settings::SaveSetting(PrintFolderSetting, folder);
}

QString ProgramFolder() {
    return programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                             : programFolderOverride();
}

// An empty folder brings back the application's own directory.
void setProgramFolder(const QString& folder) {
    programFolderOverride() = folder;
}

QString TemplatePath(const QString& path) {
    QString p = path;
    // Must come first: the prefix test below matches forward slashes only.
    p.replace('\\', '/');
    // "\Reports\X.rpt" alone names the template below the program's folder.
    if (p.startsWith(QLatin1String("/Reports/"), Qt::CaseInsensitive))
        p = ProgramFolder() + p;
    return QDir::cleanPath(p);
}

} // namespace report
