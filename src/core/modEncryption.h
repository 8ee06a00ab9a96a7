#pragma once

#include <QString>

// The access-code cipher. Access codes are stored enciphered in the hospital's database and compared
// there, so the cipher, its hexadecimal form and the start value in front must stay exactly as they are.
namespace modEncryption {

// The deployment's cipher settings. They must equal the values with which the hospital stored its users'
// access codes; the defaults are the demo hospital's.
struct DeploymentSettings {
    QString AccessCodeKey = QStringLiteral("HOSPITALGCKEY"); // 13 upper-case letters
    int AccessCodeStartValue = 0xA7;                         // one byte

    // Reads the settings file (group "AccessCode"); a value that is missing keeps its default.
    static DeploymentSettings load(const QString& iniFile);
    // The program's deployment settings: gc-client.ini beside the program, read once.
    static const DeploymentSettings& current();
    // The file current() reads.
    static QString defaultFile();
};

// Mode "E" enciphers, "D" deciphers; any other mode (also lower case) gives an empty text.
// The start value is the deployment's.
QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text);
// The same with an explicit start value (0-255).
QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text, int startValue);

} // namespace modEncryption
