/*
 * Enciphers text into hexadecimal pairs and back, as a chain: each character code is added to the
 * previous cipher value and then combined with the next key letter by XOR. The start value begins
 * the chain and is written in front of the text, which is why deciphering needs no start value
 * from its caller. Characters are handled as Windows-1252 codes in both directions. The key and
 * start value come from an INI file that is checked each time it is loaded.
 */
#include "core/modEncryption.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QSettings>

#include <array>

namespace modEncryption {

namespace {

// Windows-1252, the code page the hospital's workstations encipher in: 0x80-0x9F differ from Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int ansiCode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index in the table gives the code: the euro sign U+20AC is at index 0 and becomes 0x80.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return '?'; // not in the code page, as the workstation converts it
}

QChar ansiChar(int code) {
    if (code >= 0x80 && code < 0xA0)
        return QChar(kCp1252High[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

// Key positions run 1..length, 1..length, …
int keyCode(const QString& key, int& position) {
    position = position < key.size() ? position + 1 : 1;
    // An empty key gives 0, which leaves the value unchanged in the XOR.
    return position <= key.size() ? ansiCode(key.at(position - 1)) : 0;
}

QString hexPair(int v) {
    // Pads with a space, not a zero: 10 becomes " A". The deciphering side trims each pair before
    // reading it.
    const QString hex = QString::number(v, 16).toUpper();
    return hex.size() < 2 ? QStringLiteral(" ") + hex : hex;
}

QString encipher(const QString& key, const QString& text, int start) {
    QString out = QString::number(start, 16).toUpper();
    int previous = start;
    int position = 0;
    for (QChar ch : text) {
        // The remainder is at most 254 and a key code at most 255, so the XOR result still fits
        // two hexadecimal digits. With start 10, key letter "B" (66) and text "A" (65): 65 + 10 =
        // 75, 75 XOR 66 = 9, and the output is "A 9".
        int v = (ansiCode(ch) + previous) % 255;
        v ^= keyCode(key, position);
        out += hexPair(v);
        previous = v;
    }
    return out;
}

QString decipher(const QString& key, const QString& text) {
    // A start value below 16 is written with one digit; the pairs that follow are always two characters.
    const int prefix = text.size() % 2 == 1 ? 1 : 2;
    bool ok = false;
    int previous = text.left(prefix).trimmed().toInt(&ok, 16);
    QString out;
    int position = 0;
    for (qsizetype i = prefix; i < text.size(); i += 2) {
        const int v = text.mid(i, 2).trimmed().toInt(&ok, 16);
        int c = keyCode(key, position) ^ v;
        // Undoes the addition modulo 255. With previous 200 and code 100, enciphering gave 300 %
        // 255 = 45; here 45 <= 200, so 255 + 45 - 200 = 100. Equal values give 255, not 0.
        c = c <= previous ? 255 + c - previous : c - previous;
        out += ansiChar(c);
        previous = v;
    }
    return out;
}

} // namespace

QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text, int startValue) {
    // The mask keeps the start value to one byte, so it takes at most two digits in front: 300
    // would become 44.
    if (mode == QLatin1String("E"))
        return encipher(key, text, startValue & 0xFF);
    if (mode == QLatin1String("D"))
        return decipher(key, text);
    return {};
}

// Deciphering does not open the settings file, so it cannot fail on a missing setting.
QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text) {
    // Only enciphering writes a start value; deciphering reads it from the text.
    return EncryptDecrypt(mode, key, text,
                          mode == QLatin1String("E") ? DeploymentSettings::current().AccessCodeStartValue : 0);
}

namespace {
const QString KeySetting = QStringLiteral("AccessCode/AccessCodeKey");
const QString StartSetting = QStringLiteral("AccessCode/AccessCodeStartValue");

bool isKey(const QString& key) {
    if (key.size() != 13)
        return false;
    // Tests the plain range A to Z, so accented capitals are refused too.
    for (QChar c : key)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    return true;
}
} // namespace

DeploymentSettings DeploymentSettings::load(const QString& iniFile) {
    const QSettings ini(iniFile, QSettings::IniFormat);
    const QString where = QDir::toNativeSeparators(iniFile);
    DeploymentSettings s;
    const QVariant key = ini.value(KeySetting);
    // Invalid means the entry is absent; an entry that is present but empty goes on to the format
    // check and gets the other message.
    if (!key.isValid())
        throw SettingsError(("The setting " + KeySetting + " is missing from " + where + ".").toStdString());
    s.AccessCodeKey = key.toString();
    if (!isKey(s.AccessCodeKey))
        throw SettingsError(
            ("The setting " + KeySetting + " in " + where + " must be 13 upper-case letters.").toStdString());
    const QVariant start = ini.value(StartSetting);
    if (!start.isValid())
        throw SettingsError(("The setting " + StartSetting + " is missing from " + where + ".").toStdString());
    bool ok = false;
    s.AccessCodeStartValue = start.toString().trimmed().toInt(&ok);
    if (!ok || s.AccessCodeStartValue < 0 || s.AccessCodeStartValue > 255)
        throw SettingsError(("The setting " + StartSetting + " in " + where +
                             " must be a whole number from 0 to 255.")
                                .toStdString());
    return s;
}

QString DeploymentSettings::settingsFile() {
    return settings::storageFile();
}

DeploymentSettings DeploymentSettings::current() {
    return load(settingsFile());
}

// Stores the values without checking them; a malformed one is reported by the next load(). The
// file is written at the latest when ini is destroyed on return, so a following current() reads
// the new values.
void DeploymentSettings::save(const QString& key, int startValue) {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.setValue(KeySetting, key);
    ini.setValue(StartSetting, startValue);
}

} // namespace modEncryption
