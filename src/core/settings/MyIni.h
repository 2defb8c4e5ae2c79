#pragma once

#include "core/settings/RegistryIniFile.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>

#include <memory>

namespace kx {

// The prefix of every settings root of the program's family.
inline constexpr char16_t MyRootKey[] = u"Software\\Kestrom Software\\";

// The registry INI of the program's settings root, with the composite values the windows keep:
// string lists, fonts and column widths. Window placement is in core/ui/FormPlacement.h.
class tMyIni : public RegistryIniFile
{
public:
    // On the root MyRootKey + AppName of the given store (the user's store for CreateApp).
    tMyIni(Registry& registry, const QString& AppName);
    static std::unique_ptr<tMyIni> CreateApp(const QString& AppName);

    // ReadForm also applies the stored size whatever the placement, and restores visibility.
    bool ReadFormPosition = false;
    bool ReadFormVisible = false;

    // "Count" and the items "0", "1", …; a section without items leaves the list as it is.
    QStringList& ReadStrings(const QString& Section, QStringList& List) const;
    // Erases the section first.
    void WriteStrings(const QString& Section, const QStringList& List);

    // "Font", "Size", "Color", "Charset", "Bold", "Italic", "Underline", "StrikeOut". The font's
    // values are the defaults; the colour (a stored colour value, blue-green-red) goes to *Color
    // when given. Qt chooses the character set itself: "Charset" is written as the default set.
    QFont ReadFont(const QString& Section, const QFont& Font = QFont(), QColor* Color = nullptr) const;
    void WriteFont(const QString& Section, const QFont& Font, const QColor* Color = nullptr);

    // Column widths: "TabCount" and "Tab%d"; a column without a width gets (i + 1) × 40.
    QList<int>& ReadHeader(const QString& Section, QList<int>& Widths) const;
    void WriteHEader(const QString& Section, const QList<int>& Widths);
};

// The stored colour value of the platform (0x00BBGGRR) and back; a system colour (high byte set)
// has no QColor and reads as invalid.
std::int32_t ColorToStored(const QColor& color);
QColor StoredToColor(std::int32_t value);

} // namespace kx
