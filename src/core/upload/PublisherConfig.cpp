/*
 * Reads the publisher settings from the "Publisher" section of an ini file. Each key falls back to
 * its built-in value on its own, so a partly filled file still gives a full configuration.
 */
#include "PublisherConfig.h"

#include "core/base/Dos.h"
#include "core/base/IniFile.h"

PublisherConfig PublisherConfig::load(const QString &programFolder)
{
    // AddBackslash makes sure a separator stands between the folder and the file name.
    return loadFrom(Dos::AddBackslash(programFolder) + fileName());
}

PublisherConfig PublisherConfig::loadFrom(const QString &iniFile)
{
    const QString section = QStringLiteral("Publisher");
    // Values are trimmed, so a missing key, an empty key and a blank key all give the fallback. A
    // key can therefore never clear a setting.
    const auto read = [&](const char *key, const QString &fallback) {
        const QString v = ReadIniValue(iniFile, section, QLatin1String(key)).trimmed();
        return v.isEmpty() ? fallback : v;
    };
    PublisherConfig c;
    // The book and the e-mail address are personal data: the default is https.
    c.UploadServer = read("UploadServer", QStringLiteral("https://upload.example.com"));
    c.ProductPage = read("ProductPage", QStringLiteral("https://www.example.com/kvendo"));
    c.SupportEmail = read("SupportMail", QStringLiteral("support@example.com"));
    c.SupportPhone = read("SupportPhone", QStringLiteral("030 23125 480"));
    c.SupportPhoneNote = read("SupportPhoneNote", QStringLiteral("(Festnetztarif)"));
    return c;
}
