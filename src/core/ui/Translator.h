#pragma once

#include "core/app/LanguageText.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kx {

// A component with this tag (the integer property "tag") is neither collected nor changed.
inline constexpr int NoTranslateTag = -12345;

// Collects the texts of one kind of component into name=value lines and applies them back.
class tTranslator
{
public:
    virtual ~tTranslator() = default;
    // False when the component is not of this kind.
    virtual bool GetTransData(QObject* C, QStringList& Data) const;
    virtual void SetTransData(QObject* C, const QStringList& Data) const;
};

// The translators by component kind, in the order of registration: "Actn" (actions), "Ctrl"
// (window controls), "Menu" (menus and menu bars), "Dlg" (file dialogs). A window's components
// are the named objects below it; a child window counts as one component, without its insides.
class tTranslators
{
public:
    tTranslators();

    void AddTranslator(const QString& id, std::unique_ptr<tTranslator> translator);

    // For every component of C: "<id>.<name>" = the comma text of its data, from the last
    // registered translator that takes it (no line when its data stay empty).
    void GetTransData(QWidget* C, QStringList& Data) const;
    // Gives each line's data to the translator of its identifier for the component of that name.
    void SetTransData(QWidget* C, const QStringList& Data) const;

    // The components of a window in order.
    static QList<QObject*> Components(QWidget* C);

private:
    std::vector<std::pair<QString, std::unique_ptr<tTranslator>>> fTranslator;
};

// The registry of the whole run.
tTranslators& Translators();

class TMainTranslator;
// The main translator of the program; none unless a host makes one.
TMainTranslator* MainTranslator();

// Holds one language text and keeps windows in step with it: LoadForm applies a window's texts
// and, in edit mode, collects what the window has that the text lacks. Where the texts come from
// and go to is left to the two events.
class TMainTranslator : public QObject
{
public:
    using tWorkLanguage = std::function<void(QStringList& Lang)>;

    // Becomes the program's main translator.
    explicit TMainTranslator(QObject* owner = nullptr);
    // Saves a changed text in edit mode when there is a save event.
    ~TMainTranslator() override;

    bool Edit = true;
    tWorkLanguage OnSaveLanguage;
    tWorkLanguage OnLoadLanguage;

    QString Translator() const { return fText.Translator(); }
    QString Language() const { return fText.Language(); }
    bool ChangeText() const noexcept { return fChangeText; }
    const tLanguageText& Text() const noexcept { return fText; }

    // The events are set: the language text comes from OnLoadLanguage.
    void Loaded();
    void AssignLanguage(const QStringList& Lang);
    static QString GetName(const QWidget* form);
    void LoadForm(QWidget* form);
    void SaveForm(QWidget* form);
    void AssignForm(QWidget* form);
    QStringList SaveTo() const { return fText.SaveTo(); }
    // Raises kx::Exception without a save event.
    void SaveLanguage();
    // Saves a changed text first (edit mode), takes the new one and applies it to every window.
    void SetLanguage(const QStringList& Lang);
    QString GetText(int id) const { return fText.GetText(id); }

private:
    void Store(QWidget* form, const QStringList& lines);

    tLanguageText fText;
    bool fChangeText = false;
};

// The link a window carries: once the window is built, its texts come from the main translator.
class TTranslator : public QObject
{
public:
    explicit TTranslator(QWidget* form);

    bool UseMain = true;
    TMainTranslator* GetMainTranslator() const { return fMainTranslator; }
    void SetMainTranslator(TMainTranslator* main) { fMainTranslator = main; }

    // Called when the window has its controls: translates it when there is a main translator.
    void Loaded();
    QString GetText(int id) const;

private:
    QPointer<TMainTranslator> fMainTranslator;
};

} // namespace kx
