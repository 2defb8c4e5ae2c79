/*
 * Builds SOAP request envelopes and reads their answers by streaming, without a document tree.
 * Envelope writes the operation and its parameters as nested elements, and Action names the same
 * operation for the HTTP header. ReadSoapAnswer walks the answer strictly forward: NextElement
 * steps between elements and LeafText takes the text of one. Both report trouble by raising an
 * error on the shared reader, which ends the loops above them and supplies the reason that Refused
 * puts into the answer.
 */
#include "core/net/Soap.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Answers are matched by this address and not by prefix, so a server may name its envelope prefix
// as it likes.
const QString cEnvelopeNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
const QString cEncodingNs = u"http://schemas.xmlsoap.org/soap/encoding/"_s;
const QString cXsdNs = u"http://www.w3.org/2001/XMLSchema"_s;
const QString cXsiNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;

// Ok and Fault both stay false, which tells an unusable answer from a fault that the server
// reported.
SoapAnswer Refused(const QString& why)
{
    SoapAnswer a;
    a.Error = u"Odpověď serveru není platná zpráva SOAP: "_s + why;
    return a;
}

// Moves to the next start or end element; false at the end of the document or on an error.
bool NextElement(QXmlStreamReader& xml)
{
    // Comments, processing instructions and white space between elements are passed over; any
    // other text here is an error.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // After raiseError the reader counts as being at its end, so the callers' loops stop
            // as well and errorString() holds this reason.
            xml.raiseError(u"deklarace typu dokumentu není dovolena"_s);
            return false;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace()) {
                xml.raiseError(u"text mimo prvky"_s);
                return false;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// The text of a leaf element (the reader stands on its start); an element inside it is refused.
bool LeafText(QXmlStreamReader& xml, QString& text)
{
    // Text may come in several pieces, split by comments for example, so they are joined until the
    // end tag. That end tag is consumed, and the next NextElement call continues among the
    // siblings.
    text.clear();
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartElement:
            xml.raiseError(u"vnořený prvek ve výsledku"_s);
            return false;
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::DTD:
            xml.raiseError(u"deklarace typu dokumentu není dovolena"_s);
            return false;
        default:
            break;
        }
    }
    return false;
}

} // namespace

QByteArray SoapCall::Envelope() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Namespaces written before any element is open are declared on the next one, here Envelope.
    w.writeNamespace(cEnvelopeNs, u"SOAP-ENV"_s);
    w.writeNamespace(cXsdNs, u"xsd"_s);
    w.writeNamespace(cXsiNs, u"xsi"_s);
    w.writeNamespace(cEncodingNs, u"SOAP-ENC"_s);
    w.writeStartElement(cEnvelopeNs, u"Envelope"_s);
    w.writeStartElement(cEnvelopeNs, u"Body"_s);
    w.writeAttribute(cEnvelopeNs, u"encodingStyle"_s, cEncodingNs);
    // Body's start tag is still open at this point, so NS1 is declared there and the operation
    // element below can use it.
    w.writeNamespace(Namespace, u"NS1"_s);
    w.writeStartElement(Namespace, Operation);
    for (const auto& [name, value] : Parameters) {
        w.writeStartElement(name);
        w.writeAttribute(cXsiNs, u"type"_s, u"xsd:string"_s);
        // A reader turns a raw CR into LF; the lines of the texts keep their CR LF.
        const QStringList pieces = value.split(u'\r');
        // "a", CR, LF, "b" splits into "a" and LF "b" and is written as a&#13; followed by the
        // line feed and b. A text without CR is one piece and gets no reference.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                w.writeEntityReference(u"#13"_s);
            w.writeCharacters(pieces.at(i));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray SoapCall::Action() const
{
    // For the namespace urn:UpdaterIntf-IUpdater and the operation GetUpdateInfo this gives
    // "urn:UpdaterIntf-IUpdater#GetUpdateInfo" with the quotes included.
    return '"' + (Namespace + u'#' + Operation).toUtf8() + '"';
}

SoapAnswer ReadSoapAnswer(QByteArrayView bytes, QStringView operation)
{
    // The view is copied, so the reader does not depend on the caller's buffer.
    QXmlStreamReader xml(QByteArray(bytes.data(), bytes.size()));
    xml.setNamespaceProcessing(true);
    if (!NextElement(xml) || !xml.isStartElement() || xml.name() != u"Envelope" || xml.namespaceUri() != cEnvelopeNs)
        return Refused(xml.hasError() ? xml.errorString() : u"chybí obálka"_s);
    // Header is skipped; the Body follows.
    bool body = false;
    while (NextElement(xml) && xml.isStartElement()) {
        if (xml.namespaceUri() == cEnvelopeNs && xml.name() == u"Body") {
            body = true;
            break;
        }
        if (xml.namespaceUri() == cEnvelopeNs && xml.name() == u"Header") {
            // Leaves the reader on the end tag of Header, so the next NextElement call finds the
            // element after it.
            xml.skipCurrentElement();
            continue;
        }
        break;
    }
    // A reader error is reported before the general reason, as it says more exactly what went
    // wrong.
    if (!body)
        return Refused(xml.hasError() ? xml.errorString() : u"chybí tělo zprávy"_s);
    if (!NextElement(xml) || !xml.isStartElement())
        return Refused(xml.hasError() ? xml.errorString() : u"prázdné tělo zprávy"_s);

    SoapAnswer answer;
    if (xml.namespaceUri() == cEnvelopeNs && xml.name() == u"Fault") {
        QString code;
        QString text;
        while (NextElement(xml) && xml.isStartElement()) {
            QString value;
            const QString name = xml.name().toString();
            if (!LeafText(xml, value))
                return Refused(xml.errorString());
            if (name == u"faultcode")
                code = value.trimmed();
            else if (name == u"faultstring")
                text = value.trimmed();
        }
        if (xml.hasError())
            return Refused(xml.errorString());
        answer.Fault = true;
        // With the code "SOAP-ENV:Server" and the text "Chyba" the error reads "SOAP-ENV:Server:
        // Chyba"; without a code it is the text alone.
        answer.Error = code.isEmpty() ? text : code + u": "_s + text;
        return answer;
    }
    // The call GetUpdateInfo must be answered by an element with the local name
    // GetUpdateInfoResponse.
    if (xml.name() != operation.toString() + u"Response"_s)
        return Refused(u"neočekávaný prvek "_s + xml.name().toString());
    if (!NextElement(xml) || !xml.isStartElement())
        return Refused(xml.hasError() ? xml.errorString() : u"chybí výsledek"_s);
    if (!LeafText(xml, answer.Result))
        return Refused(xml.hasError() ? xml.errorString() : u"nedokončený výsledek"_s);
    // The rest must close properly.
    while (!xml.atEnd()) {
        // Ok is set only after the document has been read to its end, so an answer cut off behind
        // the result is refused.
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD || xml.tokenType() == QXmlStreamReader::EntityReference) {
            xml.raiseError(u"deklarace typu dokumentu není dovolena"_s);
            break;
        }
    }
    if (xml.hasError())
        return Refused(xml.errorString());
    answer.Ok = true;
    return answer;
}

} // namespace kx
