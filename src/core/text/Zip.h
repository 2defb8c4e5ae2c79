#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace kx {

// The bytes of a ZIP archive holding one deflated entry (its name stored as UTF-8, its time the
// given local time).
QByteArray ZipOfOne(const QString& entryName, QByteArrayView data, const QDateTime& time);

} // namespace kx
