/*
 * Answers the tables' questions from two public containers that a test fills, and counts the
 * change notices it receives. Compartment GUIDs match whatever their case, building GUIDs match
 * exactly. An unknown GUID gives an empty name, or -1 as an index.
 */
#pragma once

#include "workspace/KonstrukceTables.h"

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>

namespace kx::test {

// The window's side as the tables see it: compartments with their level and building.
class Owner : public IKonstrukceOwner
{
public:
    struct Usek
    {
        QString name;
        int spb;
        QString budova;
    };
    QList<std::pair<QString, Usek>> useky;
    QMap<QString, QString> budovy;
    bool tracking = true;
    int changes = 0;

    // The pointer leads into the list itself and holds until useky changes. Of duplicate GUIDs the
    // first wins.
    const Usek* find(const QString& guid) const
    {
        for (const auto& [g, u] : useky)
            if (g.compare(guid, Qt::CaseInsensitive) == 0)
                return &u;
        return nullptr;
    }
    QString NazevUseku(const QString& guid) const override { return find(guid) ? find(guid)->name : QString(); }
    QString NazevBudovy(const QString& guid) const override { return budovy.value(guid); }
    int IndexUseku(const QString& guid) const override
    {
        for (int i = 0; i < useky.size(); ++i)
            if (useky[i].first.compare(guid, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString BudovaUseku(const QString& guid) const override { return find(guid) ? find(guid)->budova : QString(); }
    // An empty or unknown GUID counts as 0: levels 3 and 5 give 5, level 3 with an unknown one
    // gives 3.
    int MaxSPB(const QString& a, const QString& b) const override
    {
        const Usek* x = a.isEmpty() ? nullptr : find(a);
        const Usek* y = b.isEmpty() || b == a ? nullptr : find(b);
        return std::max(x ? x->spb : 0, y ? y->spb : 0);
    }
    bool ZmenyAktivni() const override { return tracking; }
    // Counts every call, even while tracking is false.
    void KonstrukceZmeneny() override { ++changes; }
};

} // namespace kx::test
