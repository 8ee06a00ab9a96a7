/*
 * Pins the text cipher to known results and checks how its two settings are read from an ini file.
 * The cipher tests compare ciphered texts with fixed expected ones, then send texts out and back,
 * passing the same key and start value both ways because deciphering needs both. The settings
 * tests write a file with QSettings and load it through DeploymentSettings, first with values that
 * must be refused by name, then with a good pair that goes straight on into the cipher.
 */
#include "core/modEncryption.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using modEncryption::EncryptDecrypt;

namespace {

const QString kKey = QStringLiteral("QWERTYUIOPASD");

// The character a workstation shows for a Windows-1252 code.
QChar cp1252(int code) {
    // Holds one entry for each code from 0x80 to 0x9F, so code 0x85 reads index 5, U+2026. Codes
    // without a printable character, such as 0x81, stand for themselves, which keeps the 32
    // entries in step with the codes.
    static const QString high = QString::fromUtf8(
        "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
        "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178");
    return code >= 0x80 && code < 0xA0 ? high.at(code - 0x80) : QChar(code);
}

} // namespace

TEST(modEncryption, KnownCipherTexts) {
    struct Case {
        QString text;
        int start;
        QString expected;
    };
    // The expected texts fit one rule: add the previous cipher byte to the code, take the
    // remainder by 255, then XOR with the next key letter. For "A" after A7 that is 65 + 167 = 232
    // (E8), XOR Q (51) = B9.
    const Case cases[] = {
        {"", 0xA7, "A7"}, // empty text: the start value's form alone
        {"A", 0xA7, "A7B9"},
        {"1234", 0xA7, "A789EC65CB"},
        {"PASSWORD", 0xA7, "A7F53193D23008CD41"},
        // past the key's 13 letters; two bytes below 16 written as a space and one digit
        {"abcdefghijklmnopq", 0xA7, "A758ED142ADB1BD7 93DF722DD F2CCC78BB"},
        {QString::fromUtf8("Ñoño€"), 0xA7, "A728C0F735E1"}, // Windows-1252 codes, € = 0x80
        {"1234", 5, "567CE4729"},                           // start value below 16: one digit in front
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptDecrypt("E", kKey, c.text, c.start), c.expected) << c.text.toStdString();
        // Calling twice with the same input must give the same text, so no state may carry over
        // between calls.
        EXPECT_EQ(EncryptDecrypt("E", kKey, c.text, c.start), EncryptDecrypt("E", kKey, c.text, c.start));
        EXPECT_EQ(EncryptDecrypt("D", kKey, c.expected, c.start), c.text) << c.expected.toStdString();
    }
}

TEST(modEncryption, DecipherGivesBackEveryCodeFrom1To254) {
    // 0 and 255 are the ends of the range the settings accept; 5 is written with one digit.
    for (int start : {0, 5, 0xA7, 255}) {
        for (int code = 1; code <= 254; ++code) {
            const QString text(cp1252(code));
            EXPECT_EQ(EncryptDecrypt("D", kKey, EncryptDecrypt("E", kKey, text, start)), text)
                << code << " " << start;
        }
    }
    // All codes in one text, so that every previous value occurs.
    QString all;
    for (int code = 1; code <= 254; ++code)
        all += cp1252(code);
    EXPECT_EQ(EncryptDecrypt("D", kKey, EncryptDecrypt("E", kKey, all, 0xA7)), all);
}

TEST(modEncryption, LossyCodes) {
    // Code 0 comes back as 255; code 255 comes back as 0 when the previous cipher byte is 255.
    EXPECT_EQ(EncryptDecrypt("D", kKey, EncryptDecrypt("E", kKey, QString(QChar(0)), 0xA7)),
              QString(QChar(0xFF)));
    // 255 + 255 and 0 + 255 both leave remainder 0 by 255, so the two codes share a cipher byte.
    EXPECT_EQ(EncryptDecrypt("D", kKey, EncryptDecrypt("E", kKey, QString(QChar(0xFF)), 255)),
              QString(QChar(0)));
    EXPECT_EQ(EncryptDecrypt("D", kKey, EncryptDecrypt("E", kKey, QString(QChar(0xFF)), 0xA7)),
              QString(QChar(0xFF)));
}

TEST(modEncryption, OtherModesGiveEmptyText) {
    // The mode must match exactly, in case and length. QString() equals any empty text here, so
    // null and empty are not told apart.
    for (const char* mode : {"e", "d", "", "X", "EE", " E"})
        EXPECT_EQ(EncryptDecrypt(mode, kKey, "PASSWORD", 0xA7), QString()) << mode;
}

// The program carries no cipher settings of its own: a missing or malformed one is refused by name.
TEST(modEncryption, DeploymentSettingsMissingOrMalformed) {
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    const char* letters = "AccessCode/AccessCodeKey in %1 must be 13 upper-case letters.";
    const char* byte = "AccessCode/AccessCodeStartValue in %1 must be a whole number from 0 to 255.";
    const struct {
        // An invalid QVariant, written {}, means that the setting is left out of the file.
        QVariant key, start;
        const char* message;
    } cases[] = {
        {{}, 33, "The setting AccessCode/AccessCodeKey is missing from %1."},
        {"QWERTYUIOPAS", 33, letters},   // 12 letters
        {"QWERTYUIOPASDF", 33, letters}, // 14
        {"qwertyuiopasd", 33, letters},
        {"QWERTYUIOP4SD", 33, letters},
        {"QWERTYUIOPASD", {}, "The setting AccessCode/AccessCodeStartValue is missing from %1."},
        {"QWERTYUIOPASD", 256, byte},
        {"QWERTYUIOPASD", -1, byte},
        {"QWERTYUIOPASD", "A7", byte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        {
            // The inner scope ends the QSettings object, which writes the file before load reads
            // it. clear() drops what the previous case stored.
            QSettings ini(file, QSettings::IniFormat);
            ini.clear();
            if (c.key.isValid()) ini.setValue("AccessCode/AccessCodeKey", c.key);
            if (c.start.isValid()) ini.setValue("AccessCode/AccessCodeStartValue", c.start);
        }
        try {
            modEncryption::DeploymentSettings::load(file);
            ADD_FAILURE() << "accepted";
        } catch (const modEncryption::SettingsError& e) {
            EXPECT_TRUE(QString(e.what()).contains(QString(c.message).arg(QDir::toNativeSeparators(file))))
                << e.what();
        }
    }
}

TEST(modEncryption, DeploymentSettingsFromFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue("AccessCode/AccessCodeKey", "QWERTYUIOPASD");
        ini.setValue("AccessCode/AccessCodeStartValue", 33);
    }
    const auto s = modEncryption::DeploymentSettings::load(file);
    EXPECT_EQ(s.AccessCodeKey, "QWERTYUIOPASD");
    EXPECT_EQ(s.AccessCodeStartValue, 33);
    // An empty text yields the start value alone: 33 is 21 in hexadecimal.
    EXPECT_EQ(EncryptDecrypt("E", s.AccessCodeKey, "", s.AccessCodeStartValue), "21");
}
