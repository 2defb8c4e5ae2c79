/*
 * Keeps string lists, fonts and column widths as groups of plain values, one group to a section,
 * under a root made of the common prefix and the application name. Lists and headers store a count
 * beside numbered entries, and the count decides how many entries a read looks at. Font reads
 * start from the caller's font, so a partly filled section changes only what it holds. Colours
 * pass through one pair of conversions that also carries the state of having no colour.
 */
#include "core/settings/MyIni.h"

#include "core/text/NumberFormat.h"
#include "platform/Registry.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The platform's "window text" system colour, written when the caller has no colour.
constexpr std::int32_t ClWindowText = std::int32_t(0x80000008u);
// The platform's default character set.
constexpr int DefaultCharset = 1;

} // namespace

std::int32_t ColorToStored(const QColor& color)
{
    // An invalid colour is stored as the system colour, which StoredToColor reads back as invalid,
    // so having no colour survives a round trip.
    if (!color.isValid())
        return ClWindowText;
    const QColor c = color.toRgb();
    // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 × 256 = 33023, or
    // 0x0080FF.
    return std::int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor StoredToColor(std::int32_t value)
{
    if (std::uint32_t(value) & 0xFF000000u)
        return QColor();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

tMyIni::tMyIni(Registry& registry, const QString& AppName)
    : RegistryIniFile(registry, QString::fromUtf16(MyRootKey) + AppName)
{
}

std::unique_ptr<tMyIni> tMyIni::CreateApp(const QString& AppName)
{
    return std::make_unique<tMyIni>(UserRegistry(), AppName);
}

QStringList& tMyIni::ReadStrings(const QString& Section, QStringList& List) const
{
    // The count is a 16-bit number in the stored form.
    const auto count = static_cast<std::int16_t>(ReadInteger(Section, u"Count"_s, 0));
    // A count of zero is treated like a missing one: List keeps what the caller put in it.
    if (count <= 0)
        return List;
    List.clear();
    for (int i = 0; i < count; ++i)
        List.append(ReadString(Section, IntToStr(i), QString()));
    return List;
}

void tMyIni::WriteStrings(const QString& Section, const QStringList& List)
{
    // Without this, shortening a list from five items to three would leave the entries "3" and "4"
    // behind in the section.
    EraseSection(Section);
    WriteInteger(Section, u"Count"_s, static_cast<int>(List.size()));
    for (qsizetype i = 0; i < List.size(); ++i)
        WriteString(Section, IntToStr(i), List[i]);
}

QFont tMyIni::ReadFont(const QString& Section, const QFont& Font, QColor* Color) const
{
    QFont f = Font;
    f.setFamily(ReadString(Section, u"Font"_s, Font.family()));
    // A font sized in pixels reports -1 for its point size. With nothing stored, size is then -1
    // and the test below leaves the pixel size alone.
    const int size = ReadInteger(Section, u"Size"_s, Font.pointSize() > 0 ? Font.pointSize() : qRound(Font.pointSizeF()));
    if (size > 0)
        f.setPointSize(size);
    if (Color) {
        // *Color is both the default and the target. A stored system colour comes back invalid and
        // leaves it unchanged.
        const QColor c = StoredToColor(ReadInteger(Section, u"Color"_s, ColorToStored(*Color)));
        if (c.isValid())
            *Color = c;
    }
    ReadInteger(Section, u"Charset"_s, DefaultCharset);
    f.setBold(ReadBool(Section, u"Bold"_s, Font.bold()));
    f.setItalic(ReadBool(Section, u"Italic"_s, Font.italic()));
    f.setUnderline(ReadBool(Section, u"Underline"_s, Font.underline()));
    f.setStrikeOut(ReadBool(Section, u"StrikeOut"_s, Font.strikeOut()));
    return f;
}

void tMyIni::WriteFont(const QString& Section, const QFont& Font, const QColor* Color)
{
    WriteString(Section, u"Font"_s, Font.family());
    WriteInteger(Section, u"Size"_s, Font.pointSize() > 0 ? Font.pointSize() : qRound(Font.pointSizeF()));
    WriteInteger(Section, u"Color"_s, Color ? ColorToStored(*Color) : ClWindowText);
    WriteInteger(Section, u"Charset"_s, DefaultCharset);
    WriteBool(Section, u"Bold"_s, Font.bold());
    WriteBool(Section, u"Italic"_s, Font.italic());
    WriteBool(Section, u"Underline"_s, Font.underline());
    WriteBool(Section, u"StrikeOut"_s, Font.strikeOut());
}

QList<int>& tMyIni::ReadHeader(const QString& Section, QList<int>& Widths) const
{
    const int count = ReadInteger(Section, u"TabCount"_s, static_cast<int>(Widths.size()));
    // A count outside 0 to 1000 is ignored and the caller's number of columns stays, so a damaged
    // value cannot cause a huge allocation.
    if (count >= 0 && count <= 1000)
        Widths.resize(count);
    // The widths passed in are not used as defaults: three columns with nothing stored become 40,
    // 80 and 120.
    for (qsizetype i = 0; i < Widths.size(); ++i)
        Widths[i] = ReadInteger(Section, Format(u"Tab%d", {i}), static_cast<int>(i + 1) * 40);
    return Widths;
}

void tMyIni::WriteHEader(const QString& Section, const QList<int>& Widths)
{
    WriteInteger(Section, u"TabCount"_s, static_cast<int>(Widths.size()));
    // The section is not erased first. Entries left from a wider table stay stored, but ReadHeader
    // stops at TabCount and does not look at them.
    for (qsizetype i = 0; i < Widths.size(); ++i)
        WriteInteger(Section, Format(u"Tab%d", {i}), Widths[i]);
}

} // namespace kx
