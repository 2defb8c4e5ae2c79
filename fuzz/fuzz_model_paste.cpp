// Clipboard text pasted into an object list: the parser must refuse what is not a copy of
// objects with an error, never crash; what it accepts must keep its promises after renewal.
#include "core/app/Exceptions.h"
#include "model/base/Objekty.h"
#include "model/base/PasteText.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

QString Counted(int n)
{
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QChar(u'0'));
}

void Check(const QStringList& lines)
{
    kx::tPasteText text;
    try {
        text = kx::ParsePaste(lines);
    } catch (const kx::Exception&) {
        return;
    }
    if (text.sections.empty())
        std::abort();
    for (const QString& path : {QString(), QStringLiteral("\\Místnost\\") + Counted(1) + u'\\'}) {
        kx::tPasteText renewed = text;
        int n = 0;
        try {
            kx::RenewPaste(renewed, path, [&n] { return Counted(++n); });
        } catch (const kx::Exception&) {
            continue;
        }
        QSet<QString> names;
        for (const kx::tPastedSection& s : renewed.sections) {
            // Only object sections of new GUIDs, each once, never a document-wide section.
            if (!kx::isGUID(s.guid) || !s.name.endsWith(s.guid + u'\\', Qt::CaseInsensitive) ||
                s.name.startsWith(QStringLiteral("\\Objekt\\"), Qt::CaseInsensitive) ||
                s.name.startsWith(QStringLiteral("\\Desktop\\"), Qt::CaseInsensitive))
                std::abort();
            const QString folded = s.name.toUpper();
            if (names.contains(folded))
                std::abort();
            names.insert(folded);
        }
        if (renewed.sections.size() != text.sections.size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(text.split(u'\n'));
    Check(text.split(QStringLiteral("\r\n")));
    return 0;
}
