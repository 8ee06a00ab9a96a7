#include "platform/report/ReportSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace report {

namespace {
const char* const PrintFolderKey = "Reports/PrintFolder";

QString& programFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

QString PrintFolder() {
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QSettings().value(PrintFolderKey, fallback).toString();
}

void setPrintFolder(const QString& folder) { QSettings().setValue(PrintFolderKey, folder); }

QString ProgramFolder() {
    return programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
}

void setProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString TemplatePath(const QString& path) {
    QString p = path;
    p.replace('\\', '/');
    // "\Reports\X.rpt" alone names the template below the program's folder.
    if (p.startsWith(QLatin1String("/Reports/"), Qt::CaseInsensitive)) p = ProgramFolder() + p;
    return QDir::cleanPath(p);
}

} // namespace report
