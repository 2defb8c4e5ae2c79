// The extinguisher table of arbitrary text: the bytes before the first NUL are the "PHP.txt"
// beside the program, the lines after it the user's entries of the settings section "PHP" (a
// first line of digits alone is the section's "Count"). The table stays within its bound with
// unique names, stores its user entries so that they read back alike, browses consistently, and
// counts the entries as compartment rows without a crash.
#include "support/Check.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/Cp1250.h"
#include "platform/Registry.h"
#include "standards/TabulkaPHP.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kx::fuzz::Check;

void CheckBrowsing(const kx::tTabulkaPHP& table)
{
    auto shared = std::make_shared<const kx::tTabulkaPHP>(table);
    for (const kx::tTypPozaru typ : {kx::tpA, kx::tpB, kx::tpAB}) {
        kx::tPHPBrowser browser(shared);
        browser.SetType(typ);
        int seen = 0;
        while (!browser.eof()) {
            const kx::rLinePHP line = browser.GetRadek();
            if (browser.eof())
                break;
            Check(line.Nazev.size() <= 10 && line.HaSchop.size() <= kx::tPHP::MaxHaSchop, "a browsed row too long");
            ++seen;
            browser.Next();
        }
        Check(seen == browser.LineCount(), "browsing and the count disagree");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static QTemporaryDir dir;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype nul = bytes.indexOf('\0');
    {
        QFile txt(dir.filePath(QStringLiteral("PHP.txt")));
        Check(txt.open(QIODevice::WriteOnly | QIODevice::Truncate), "PHP.txt");
        txt.write(nul < 0 ? bytes.toByteArray() : bytes.first(nul).toByteArray());
    }
    QStringList user;
    if (nul >= 0)
        user = kx::DecodeAnsiText(bytes.sliced(nul + 1)).split(u'\n');

    try {
        const kx::tTabulkaPHP fixed = kx::tTabulkaPHP::CreateFromRes(QStringLiteral("TABULKAPHP"), dir.path());
        Check(fixed.Count() <= kx::tTabulkaPHP::MaxEntries && fixed.StartUserPHP() == fixed.Count(), "fixed part");

        // The user's entries through the settings store, as the program reads them.
        kx::Registry registry{QString()};
        kx::T_Ini ini(registry);
        {
            QStringList stored = user;
            bool isCount = false;
            const int count = stored.isEmpty() ? 0 : stored.first().toInt(&isCount);
            if (isCount)
                stored.removeFirst();
            ini.WriteStrings(QStringLiteral("PHP"), stored);
            if (isCount)
                ini.WriteInteger(QStringLiteral("PHP"), QStringLiteral("Count"), count);
        }
        const kx::tTabulkaPHP table = fixed.WithUserPHP(kx::tTabulkaPHP::ReadUserPHP(ini));
        Check(table.Count() <= kx::tTabulkaPHP::MaxEntries, "more entries than the bound");
        QSet<QString> names;
        QStringList rows;
        for (int i = 0; i < table.Count(); ++i) {
            const kx::tPHP& e = table.Item(i);
            Check(!table.Name(i).isEmpty() && table.Name(i) == e.Nazev, "an entry's name");
            Check(!names.contains(e.Nazev.toCaseFolded()), "a name held twice");
            names.insert(e.Nazev.toCaseFolded());
            const kx::tPHP back(e.AsString());
            Check(back.Nazev == e.Nazev && back.PocetHJA == e.PocetHJA && back.PocetHJB == e.PocetHJB &&
                      back.HaSchop == e.HaSchop,
                  "an entry's stored form reads back otherwise");
            int a = 0, b = 0;
            (void)kx::tTabulkaPHP::OkHaSchop(e.HaSchop, a, b);
            rows.append(QStringLiteral("%1,%2,%3,%4").arg(e.PocetHJA).arg(e.Nazev).arg(e.PocetHJB).arg(e.HaSchop));
        }

        // Saved and read back, the user's entries are the same.
        table.SaveUserPHP(ini);
        const kx::tTabulkaPHP reread = fixed.WithUserPHP(kx::tTabulkaPHP::ReadUserPHP(ini));
        Check(reread.UserLines() == table.UserLines(), "the user's entries change by saving");
        CheckBrowsing(table);

        kx::tPHPtab stock(rows);
        for (const kx::tPHP* e : {&table.Item(0), &table.Item(table.Count() - 1)}) {
            (void)stock.PocetPHP(e->HaSchop);
            (void)stock.VemPHP(e->HaSchop, e->PocetHJA);
        }
    } catch (const kx::Exception&) {
    }
    return 0;
}
