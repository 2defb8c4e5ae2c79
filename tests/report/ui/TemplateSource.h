#pragma once

#include "core/template/EditInterfaces.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kx::test {

// A data source for the template commands and dialogs: its dialogs are answered by the test
// (an unset answer counts as cancelled), and it notes the owners the commands hand over. Its
// sections know no records; each offers the names given for its definition's name.
class TemplateSource : public IDataSource
{
public:
    using Answer = std::function<bool(QString& define, QString& hint)>;
    Answer section, variable, file;
    QByteArray insertStream;
    QString includeDir; // included files are looked up here by their "File" name
    QStringList owners; // the owner of every dialog asked, in order
    std::function<QStringList(const QString& name)> names;
    int opened = 0;     // data sections alive

    bool AddVariable(QString& d, QString& t, const QString& o) override { return ask(variable, d, t, o, true); }
    bool EditVariable(QString& d, QString& t, const QString& o) override { return ask(variable, d, t, o, false); }
    bool AddIncludeFile(QString& d, QString& t, const QString& o) override { return ask(file, d, t, o, false); }
    QString GetIncludeFileName(const QString& aDefine) override;
    bool EditSection(QString& d, QString& t, const QString& o) override { return ask(section, d, t, o, false); }
    bool AddSection(QString& d, QString& t, const QString& o) override { return ask(section, d, t, o, true); }
    tTypeSection GetSectionType(const QString& aDefine) override { return tDefine(aDefine).TypeSection(); }
    std::unique_ptr<tDataSection> OpenSection(const QString& aDefine, tDataSection* owner) override;
    void OpenTemplate(const QString&) override {}
    void SaveTemplate(const QString&) override {}
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString&) override {}
    void Log(const QString&, const QList<FormatArg>&) override {}
    void SetOptions(QStringList&) override {}
    void ShowPreview() override {}
    QByteArray GetInsertStream(const QString&, RichDocument&) override { return insertStream; }
    bool FillDataProperty(RichDocument&, const QString&) override { return false; }
    bool OkDataProperty(const RichDocument&) override { return false; }
    bool UpdateStyle(RichDocument&) override { return false; }

private:
    bool ask(const Answer& answer, QString& define, QString& hint, const QString& owner, bool fresh);
};

} // namespace kx::test
