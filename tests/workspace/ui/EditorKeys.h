#pragma once

#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "model/base/Klic.h"
#include "workspace/ui/Vypocet.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace kx::test {

// The keys the editor's controls store, with the type each is stored with, as the control binding
// writes them: every root of the editor and every container the binding leaves to its own object
// (negative tag) written into a scratch document, each stored line taken back to the key it names.
inline QMap<QString, int> EditorKeys(const T_Vypocet& editor)
{
    tDataFile scratch;
    const QString section = QStringLiteral("\\Zkouska\\");
    for (const QWidget* root : editor.Roots()) {
        auto* r = const_cast<QWidget*>(root);
        WorkControls(scratch, true, r, section);
        for (QWidget* w : r->findChildren<QWidget*>())
            if (ControlTag(w) < 0)
                WorkControls(scratch, true, w, section);
    }
    QMap<QString, int> keys;
    const DataSection& s = scratch.FindSection(section);
    for (qsizetype i = 0; i < s.Count(); ++i) {
        const QString stored = s.Names(i);
        if (const QStringView key = KlicRadku(stored); !key.isEmpty() && !keys.contains(key.toString()))
            keys.insert(key.toString(), scratch.DataType(section, key.toString()));
    }
    return keys;
}

// The editor's keys that the schema of the family (with the common kinds) does not know, or knows
// with another type: one line each, as the schema would read it ("EditN1 float").
inline QString KeysOutsideSchema(const T_Vypocet& editor, tRodinaKlicu rodina)
{
    static const char* const types[] = {"none", "float", "int", "text", "bool", "list", "stream"};
    QStringList faults;
    const QMap<QString, int> keys = EditorKeys(editor);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const tKlic* k = NajdiKlic(it.key(), rodina);
        const QString line = it.key() + u' ' + QString::fromLatin1(types[std::clamp(it.value(), 0, 6)]);
        if (!k)
            faults.append(line);
        else if (it.value() != dtNone && !k->TypSouhlasi(it.value())) // a grid stores derived lines only
            faults.append(line + QStringLiteral(" (the schema says ") + QString::fromLatin1(types[k->Typ])
                          + u')');
    }
    return faults.join(u'\n');
}

} // namespace kx::test
