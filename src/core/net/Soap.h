#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace kx {

// Remote-procedure-style SOAP 1.1 over our own envelope writer and reader: one operation with
// string parameters and a string result.
struct SoapCall
{
    QString Namespace;  // "urn:UpdaterIntf-IUpdater"
    QString Operation;  // "GetUpdateInfo"
    QList<std::pair<QString, QString>> Parameters;

    // The request envelope (UTF-8).
    QByteArray Envelope() const;
    // The SOAPAction header's value: the namespace, "#" and the operation, in double quotes.
    QByteArray Action() const;
};

// What the answer of a call says: the result, or why there is none.
struct SoapAnswer
{
    bool Ok = false;
    QString Result;
    // The fault's text ("faultcode: faultstring") or what is wrong with the answer.
    QString Error;
    bool Fault = false;
};

// Reads the answer envelope of the operation. Anything but a SOAP 1.1 envelope whose body holds
// the operation's response with one text result, or a fault, is refused (a document type
// declaration included).
SoapAnswer ReadSoapAnswer(QByteArrayView xml, QStringView operation);

} // namespace kx
