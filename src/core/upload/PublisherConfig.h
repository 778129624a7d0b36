#pragma once

#include <QString>

// The publisher's settings that ship in the program folder: where books are
// uploaded, the product page and the support contact. Read from
// "publisher.ini" (section "Publisher") beside the executable; a missing file
// or key gives the built-in value of the reserved example domain, so the
// program runs before a real publisher is configured.
//
// Keys: "UploadServer" (scheme and host, optionally a port, of the order
// server), "ProductPage", "SupportMail", "SupportPhone", "SupportPhoneNote".
class PublisherConfig
{
public:
    // Reads the program folder's "publisher.ini".
    static PublisherConfig load(const QString &programFolder);
    static PublisherConfig loadFrom(const QString &iniFile);

    static QString fileName() { return QStringLiteral("publisher.ini"); }

    QString UploadServer;     // e.g. "https://upload.example.com"
    QString ProductPage;      // the page on bindings and prices
    QString SupportEmail;
    QString SupportPhone;
    QString SupportPhoneNote; // what a call costs
};
