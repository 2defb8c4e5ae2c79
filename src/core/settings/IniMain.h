#pragma once

#include "core/settings/MyIni.h"

#include <functional>
#include <memory>

namespace kx {

// The settings store of the program (the data module over tMyIni); every call goes to its Ini.
class T_IniMain
{
public:
    virtual ~T_IniMain();

    tMyIni& ini() const { return *Ini; }

    bool ReadBool(const QString& Section, const QString& Name, bool Default) const;
    void WriteBool(const QString& Section, const QString& Name, bool Value);
    int ReadInteger(const QString& Section, const QString& Name, int Default) const;
    void WriteInteger(const QString& Section, const QString& Name, int Value);
    QString ReadString(const QString& Section, const QString& Name, const QString& Default) const;
    void WriteString(const QString& Section, const QString& Name, const QString& Value);

    // The accessors of the indexed values [Section, Name, Default]; a write ignores the default.
    bool rBoolean(const QString& Section, const QString& Name, bool Default) const;
    void wBoolean(const QString& Section, const QString& Name, bool Default, bool Value);
    int rInteger(const QString& Section, const QString& Name, int Default) const;
    void wInteger(const QString& Section, const QString& Name, int Default, int Value);
    QString rString(const QString& Section, const QString& Name, const QString& Default) const;
    void wString(const QString& Section, const QString& Name, const QString& Default, const QString& Value);

    QStringList& ReadStrings(const QString& Section, QStringList& List) const;
    void WriteStrings(const QString& Section, const QStringList& List);
    QFont ReadFont(const QString& Section, const QFont& Font = QFont(), QColor* Color = nullptr) const;
    void WriteFont(const QString& Section, const QFont& Font, const QColor* Color = nullptr);
    QList<int>& ReadHeader(const QString& Section, QList<int>& Widths) const;
    void WriteHEader(const QString& Section, const QList<int>& Widths);

    QString AppName;
    std::unique_ptr<tMyIni> Ini;

protected:
    T_IniMain() = default;
    // Creates Ini on the root of AppName in the given store.
    void _IniCreate(Registry& registry);
    void _IniDestroy();
};

// The program's instance: the settings of "Kalorix 2025".
class T_Ini : public T_IniMain
{
public:
    explicit T_Ini(Registry& registry);

    // Loads the user's entries of the extinguisher table from section "PHP"; set by the layer
    // that owns the table, called when the store is created.
    using ExtinguisherEntriesLoader = std::function<void(T_Ini&)>;
    static void SetExtinguisherEntriesLoader(ExtinguisherEntriesLoader loader);
};

// The program's store, created on the user's registry at the first use. It refers to that store:
// call Free_Ini before SetUserRegistryFile replaces it.
T_Ini& _Ini();
// Drops the program's store (tests, and the end of the run); the next _Ini() creates it anew.
void Free_Ini();

} // namespace kx
