#pragma once

#include <QByteArray>

class QObject;

namespace kx {

// The stored form of an object's properties (its Q_PROPERTY values, wrapped in a "TSaver" record):
// QDataStream (Qt 6.4) of "TSaver", the class name, the count and name/value pairs. A null
// object is a programming error and raises Exception("Assertion failure").
QByteArray SaveObject(const QObject* object);

} // namespace kx
