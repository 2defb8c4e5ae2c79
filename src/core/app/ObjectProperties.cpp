/*
 * Serialises an object through its meta-object, so a class takes part by declaring readable,
 * stored properties.
 */
#include "core/app/ObjectProperties.h"

#include "core/app/Exceptions.h"

#include <QBuffer>
#include <QDataStream>
#include <QList>
#include <QMetaProperty>
#include <QObject>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// ---------------------------------------------------------------------------------------------
// Object properties

QByteArray SaveObject(const QObject* object)
{
    if (!object)
        KX_THROW(Exception, u"Assertion failure"_s);
    const QMetaObject* meta = object->metaObject();
    // Collected before writing, because the count precedes the pairs and skipped properties must
    // not be in it.
    QList<QMetaProperty> props;
    // From the object's own classes on: QObject's objectName is no property of the saved object.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isReadable() && p.isStored())
            props.append(p);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the stream format, so the bytes do not change with the Qt library in use.
    out.setVersion(QDataStream::Qt_6_4);
    out << u"TSaver"_s << QString::fromLatin1(meta->className()) << static_cast<quint32>(props.size());
    // Each value is written as a QVariant, which puts its type in the stream ahead of the data.
    for (const QMetaProperty& p : props)
        out << QString::fromLatin1(p.name()) << p.read(object);
    return bytes;
}

} // namespace kx
