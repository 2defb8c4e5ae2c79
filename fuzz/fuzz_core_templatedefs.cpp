// Template definition records of arbitrary text (one record a NUL-separated part: name, a tab
// and key=value lines): each reads, answers every typed getter, and writes back to a
// record that reads to the same name and lines; the list keeps names sorted and unique.
#include "support/Check.h"

#include "core/app/Exceptions.h"
#include "core/template/EditInterfaces.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using kx::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kx;
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tDefineList list;
    int records = 0;
    for (const QString& record : text.split(QChar(0))) {
        if (++records > 64)
            break;
        const tDefine d(record);
        (void)d.Podminka();
        (void)d.Popis();
        (void)d.OutFormat();
        (void)d.FullFileName();
        (void)d.FormatEx();
        (void)d.VyskaHlaviky();
        (void)d.VyskaPaticky();
        (void)d.RunCMerge();
        (void)d.RunRMerge();
        (void)d.NewPageBefore();
        (void)d.TypeSection();
        (void)d.TypeValue();
        (void)d.Sirka();
        (void)d.VarName();
        const tDefine again(d.AsText());
        Check(again.Name() == d.Name(), "the name changes by writing");
        Check(again.Lines() == d.Lines(), "the lines change by writing");

        // A record that repeats the key keeps its later lines; only a single key is checked.
        const auto widthLines = std::count_if(d.Lines().begin(), d.Lines().end(), [](const QString& line) {
            return line.section(u'=', 0, 0).compare(QStringLiteral("Sirka"), Qt::CaseInsensitive) == 0;
        });
        tDefine edited = d;
        edited.SetValue(QStringLiteral("Sirka"), QStringLiteral("12"));
        Check(edited.Sirka() == 12, "a written width reads otherwise");
        edited.SetValue(QStringLiteral("Sirka"), QString());
        Check(widthLines > 1 || !edited.HasKey(QStringLiteral("Sirka")), "an emptied key stays");

        const int before = list.Count();
        try {
            const int at = list.Add(record);
            Check(list.DefName(at) == d.Name() && list.Count() == before + 1, "an added record");
            Check(list.IndexOf(d.Name()) == at, "an added record is not found");
        } catch (const Exception&) {
            Check(list.Count() == before && list.IndexOf(d.Name()) >= 0, "a refused record");
        }
    }
    // Sorted as the list compares names: the search finds every one where it stands.
    for (int i = 0; i < list.Count(); ++i)
        Check(list.IndexOf(list.DefName(i)) == i, "a name of the list is not found where it stands");
    return 0;
}
