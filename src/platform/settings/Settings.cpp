/*
 * Reads, saves and removes single settings through a QSettings object that each call opens afresh
 * on the current storage file, so a new folder takes effect from the next call on.
 */
#include "platform/settings/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace settings {

namespace {

QString folder;

// All settings live in one INI file, grouped as application/section/key.
std::unique_ptr<QSettings> open() {
    return std::make_unique<QSettings>(storageFile(), QSettings::IniFormat);
}

QString keyOf(const SettingDecl& d) {
    return d.app + QLatin1Char('/') + d.section + QLatin1Char('/') + d.key;
}

} // namespace

void setStorageFolder(const QString& f) {
    folder = f;
}

QString storageFile() {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/gc-client";
    return QDir(dir).filePath(QStringLiteral("settings.ini"));
}

QVariant GetSetting(const SettingDecl& decl) {
    const QVariant v = open()->value(keyOf(decl));
    if (!v.isValid())
        return decl.defaultValue;
    if (decl.defaultValue.isValid()) {
        // An INI file holds text, so a saved 1 comes back as "1" until converted to the default's
        // type. The work is done on a copy because a failed convert() clears its variant, and v
        // must survive for the fallback.
        QVariant typed = v;
        if (typed.convert(decl.defaultValue.metaType()))
            return typed;
    }
    return v;
}

void SaveSetting(const SettingDecl& decl, const QVariant& value) {
    auto s = open();
    s->setValue(keyOf(decl), value);
    s->sync();
}

void DeleteSetting(const SettingDecl& decl) {
    auto s = open();
    s->remove(keyOf(decl));
    s->sync();
}

} // namespace settings
