/*
 * Owns the program's settings store and passes reads and writes on to the tMyIni behind it. A
 * T_Ini names its application, creates that tMyIni and then runs the registered loader, so the
 * loader meets a store ready for use. _Ini() builds the shared instance at the first call and
 * Free_Ini drops it. The forwarding methods dereference Ini directly, so they may be called only
 * between _IniCreate and _IniDestroy.
 */
#include "core/settings/IniMain.h"

#include "platform/Registry.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_IniMain::~T_IniMain()
{
    _IniDestroy();
}

void T_IniMain::_IniCreate(Registry& registry)
{
    // AppName must be set before this, because the root key is built from it here; changing it
    // later does not move the store.
    Ini = std::make_unique<tMyIni>(registry, AppName);
}

void T_IniMain::_IniDestroy()
{
    Ini.reset();
}

bool T_IniMain::ReadBool(const QString& Section, const QString& Name, bool Default) const
{
    return Ini->ReadBool(Section, Name, Default);
}

void T_IniMain::WriteBool(const QString& Section, const QString& Name, bool Value)
{
    Ini->WriteBool(Section, Name, Value);
}

int T_IniMain::ReadInteger(const QString& Section, const QString& Name, int Default) const
{
    return Ini->ReadInteger(Section, Name, Default);
}

void T_IniMain::WriteInteger(const QString& Section, const QString& Name, int Value)
{
    Ini->WriteInteger(Section, Name, Value);
}

QString T_IniMain::ReadString(const QString& Section, const QString& Name, const QString& Default) const
{
    return Ini->ReadString(Section, Name, Default);
}

void T_IniMain::WriteString(const QString& Section, const QString& Name, const QString& Value)
{
    Ini->WriteString(Section, Name, Value);
}

bool T_IniMain::rBoolean(const QString& Section, const QString& Name, bool Default) const
{
    return ReadBool(Section, Name, Default);
}

void T_IniMain::wBoolean(const QString& Section, const QString& Name, bool, bool Value)
{
    WriteBool(Section, Name, Value);
}

int T_IniMain::rInteger(const QString& Section, const QString& Name, int Default) const
{
    return ReadInteger(Section, Name, Default);
}

void T_IniMain::wInteger(const QString& Section, const QString& Name, int, int Value)
{
    WriteInteger(Section, Name, Value);
}

QString T_IniMain::rString(const QString& Section, const QString& Name, const QString& Default) const
{
    return ReadString(Section, Name, Default);
}

void T_IniMain::wString(const QString& Section, const QString& Name, const QString&, const QString& Value)
{
    WriteString(Section, Name, Value);
}

QStringList& T_IniMain::ReadStrings(const QString& Section, QStringList& List) const
{
    return Ini->ReadStrings(Section, List);
}

void T_IniMain::WriteStrings(const QString& Section, const QStringList& List)
{
    Ini->WriteStrings(Section, List);
}

QFont T_IniMain::ReadFont(const QString& Section, const QFont& Font, QColor* Color) const
{
    return Ini->ReadFont(Section, Font, Color);
}

void T_IniMain::WriteFont(const QString& Section, const QFont& Font, const QColor* Color)
{
    Ini->WriteFont(Section, Font, Color);
}

QList<int>& T_IniMain::ReadHeader(const QString& Section, QList<int>& Widths) const
{
    return Ini->ReadHeader(Section, Widths);
}

void T_IniMain::WriteHEader(const QString& Section, const QList<int>& Widths)
{
    Ini->WriteHEader(Section, Widths);
}

namespace {

// A static inside a function is constructed at the first call, so a loader can be registered even
// while other static objects are still being initialised.
T_Ini::ExtinguisherEntriesLoader& extinguisherLoader()
{
    static T_Ini::ExtinguisherEntriesLoader loader;
    return loader;
}

std::unique_ptr<T_Ini>& instance()
{
    static std::unique_ptr<T_Ini> ini;
    return ini;
}

} // namespace

T_Ini::T_Ini(Registry& registry)
{
    AppName = u"Kalorix 2025"_s;
    _IniCreate(registry);
    // An empty std::function would throw when called, hence the test. The loader has to use the
    // reference it is given: instance() is filled only after this constructor returns, so calling
    // _Ini() from the loader would start constructing another store.
    if (extinguisherLoader())
        extinguisherLoader()(*this);
}

void T_Ini::SetExtinguisherEntriesLoader(ExtinguisherEntriesLoader loader)
{
    // The loader runs only in the constructor. One set while the store already exists takes effect
    // after Free_Ini and the next _Ini().
    extinguisherLoader() = std::move(loader);
}

T_Ini& _Ini()
{
    auto& ini = instance();
    if (!ini)
        ini = std::make_unique<T_Ini>(UserRegistry());
    return *ini;
}

void Free_Ini()
{
    // References obtained from _Ini() earlier dangle after this; callers have to fetch the store
    // again.
    instance().reset();
}

} // namespace kx
