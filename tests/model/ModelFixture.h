#pragma once

#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/base/Seznam.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

// An editor panel as far as the model sees it: named string controls with recorded defaults.
class PanelStub : public IEditorPanel
{
public:
    void Work(tDataFile& data, const QString& section, bool save) override
    {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (save)
                data.WriteString(section, it.key(), wsString, it.value());
            else
                it.value() = data.ReadString(section, it.key(), it.value());
        }
    }
    void MakeNew(tDataFile&) override
    {
        values = defaults;
        ++madeNew;
    }

    QMap<QString, QString> values;
    QMap<QString, QString> defaults;
    int madeNew = 0;
};

// A room-like kind: section "\Místnost\<GUID>\".
class RoomStub : public tPol
{
public:
    RoomStub(const QString& name, tDataFile* data, PanelStub* panel = nullptr)
        : tPol(name, QString::fromUtf16(idMistnost), data, nullptr, {panel})
    {
    }
};

// An item of an owner, as route segments are: section "\Cesta\<owner GUID>\<GUID>\".
class ItemStub : public tPol
{
public:
    ItemStub(const QString& name, const QString& owner, tDataFile* data)
        : tPol(name, QString::fromUtf16(idCesta), data, nullptr, {}), fOwner(owner)
    {
    }
    void SetVerze(int V) override
    {
        fVerze = V;
        SetSection({fOwner, ReadGUID()});
    }

private:
    QString fOwner;
};

class ListBoxStub : public IListBoxView
{
public:
    QString NewItemName() const override { return pattern; }
    void ItemsChanged() override { ++itemsChanged; }
    void Click() override { ++clicks; }
    void AfterDelete() override { ++afterDeletes; }

    QString pattern = QStringLiteral("%d místnost");
    int itemsChanged = 0;
    int clicks = 0;
    int afterDeletes = 0;
};

class OwnerStub : public IListOwner
{
public:
    bool NovaPolozka(const QString& caption, const QString&, QString& name, bool, bool& insertWithoutAsking) override
    {
        captions.append(caption);
        if (cancel)
            return false;
        if (!answer.isEmpty())
            name = answer;
        insertWithoutAsking = forAll;
        return true;
    }
    bool Confirm(const QString& text, const QString&) override
    {
        questions.append(text);
        return yes;
    }
    QString OpravName(const QString& name) override { return name; }

    bool cancel = false;
    bool yes = true;
    bool forAll = false;
    QString answer;
    QStringList captions;
    QStringList questions;
};

// A GUID sequence that tests can predict: {00000000-0000-0000-0000-00000000000N}.
inline QString CountedGUID(int n)
{
    return QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QChar(u'0'));
}

// Every section of the document with its lines, empty ones included, for comparing states.
inline QStringList Snapshot(const tDataFile& d)
{
    QStringList lines;
    for (qsizetype i = 0; i < d.Count(); ++i) {
        lines.append(u'[' + d.SectionName(i) + u']');
        lines.append(d.Section(i).Lines());
    }
    return lines;
}

} // namespace kx::test
