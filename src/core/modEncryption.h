#pragma once

#include <QString>

#include <stdexcept>

// The access-code cipher. Access codes are stored enciphered in the hospital's database and compared
// there, so the cipher, its hexadecimal form and the start value in front must stay exactly as they are.
namespace modEncryption {

// The deployment's cipher settings. They must equal the values with which the hospital stored its users'
// access codes, so the program carries none of its own: they are read from the settings file in the
// user's configuration folder (section AccessCode), where the demo hospital writes its own when built.
struct DeploymentSettings {
    QString AccessCodeKey;        // 13 upper-case letters
    int AccessCodeStartValue = 0; // one byte

    // Reads the settings from a file; throws SettingsError naming the setting that is missing or wrong.
    static DeploymentSettings load(const QString& iniFile);
    // The program's settings, read from settingsFile() each time (the demo may write them meanwhile).
    static DeploymentSettings current();
    // The settings file of the user's configuration folder.
    static QString settingsFile();
    // Writes both settings to settingsFile().
    static void save(const QString& key, int startValue);
};

// A cipher setting that is missing or not well-formed; what() says which and how.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Mode "E" enciphers, "D" deciphers; any other mode (also lower case) gives an empty text.
// The start value is the deployment's (SettingsError when it is not set).
QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text);
// The same with an explicit start value (0-255).
QString EncryptDecrypt(const QString& mode, const QString& key, const QString& text, int startValue);

} // namespace modEncryption
