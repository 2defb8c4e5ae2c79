#pragma once

#include "core/settings/IniFile.h"

#include <functional>
#include <memory>

namespace kx {

class TLiteQuery;

// The INI interface over a data set whose first four fields are user, section, identifier and
// value. Names are searched without regard to case and keep the case they were first stored in;
// writes are stored at once. A store may search a second data set when the first lacks a row,
// or obtain a fresh data set from a callback for each command.
class TDBIniFile : public IniFile
{
public:
    using Proc = std::function<void()>;
    using DataSetFunction = std::function<std::unique_ptr<TLiteQuery>()>;

    // user empty: "*" (the global store).
    TDBIniFile(TLiteQuery* dataSet, const QString& user, bool owner, Proc lock = {}, Proc unlock = {},
               Proc reconnect = {}, TLiteQuery* dataSet2 = nullptr);
    static std::unique_ptr<TDBIniFile> CreateEx(const QString& user, DataSetFunction function);
    ~TDBIniFile() override;

    bool IsGlobal() const { return fUser == u"*"; }
    const QString& User() const noexcept { return fUser; }
    TLiteQuery* DataSet() const noexcept { return fDataSet; }

    QString FileName() const override;
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const override;
    // Retried after a "locked" error when a reconnect procedure is set: 10 times, RetryDelay apart.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    QStringList ReadSection(const QString& Section) const override;
    QStringList ReadSections() const override;
    QStringList ReadSectionValues(const QString& Section) const override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    void UpdateFile() override;

    // 500 ms; tests shorten it.
    static int& RetryDelay() noexcept;

private:
    // Runs the unlock procedure when the writing command ends, also after an error.
    class Unlocker
    {
    public:
        explicit Unlocker(const Proc& unlock) : fUnlock(unlock) {}
        ~Unlocker()
        {
            if (fUnlock)
                fUnlock();
        }
        Unlocker(const Unlocker&) = delete;
        Unlocker& operator=(const Unlocker&) = delete;

    private:
        const Proc& fUnlock;
    };

    TDBIniFile() = default;
    // The lock procedure of a writing command.
    [[nodiscard]] Unlocker Locked();
    void TakeFieldNames(TLiteQuery& dataSet);
    // The data set of one command (a fresh one from the callback), opened.
    TLiteQuery& Begin(std::unique_ptr<TLiteQuery>& fresh) const;
    bool Find(TLiteQuery& dataSet, const QString& Section, const QString& Ident) const;
    template <typename F> void Walk(TLiteQuery& dataSet, const QString* Section, F&& visit) const;

    TLiteQuery* fDataSet = nullptr;
    TLiteQuery* fDataSet2 = nullptr;
    DataSetFunction fDataSetFunction;
    QString fUserName, fSection, fIdent, fValue;
    QStringList fLocate;
    QString fUser = QStringLiteral("*");
    bool fOwner = false;
    Proc fLock, fUnlock, fReconnect;
};

} // namespace kx
