/*
 * Checks tLanguageText, which splits the lines of a language text into named sections, answers
 * look-ups by number or section name, and gives the lines back in order. The first test runs a
 * whole cycle: Assign, look-ups, SaveTo, Assign of the saved lines, then edits. The others cover
 * missing entries and how FormName turns a window's name into a section name.
 */
#include "core/app/LanguageText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(LanguageText, ReadsSectionsAndWritesThemBackInOrder)
{
    // Lines before the first header, empty lines and lines beginning with "<" are dropped; blanks
    // around a header and inside its brackets are trimmed.
    const QStringList lang = {
        u"bez sekce se nečte"_s,
        u"  [ LANGOPTIONS ]  "_s,
        u"language=English"_s,
        u"translator=J. Novák"_s,
        u""_s,
        u"<poznámka se nečte"_s,
        u"[_Pripominka]"_s,
        u"Form.Caption=Remarks"_s,
        u"Ctrl.btOK=\"caption=&OK\",\"hint=Save the note\""_s,
        u"[a]b]"_s,  // the first "]" is not the last character: a line of the section above
        u"[RESOURCESTRING]"_s,
        u"12=Twelve, \"quoted\""_s,
        u"3="_s,
    };
    tLanguageText text;
    text.Assign(lang);
    EXPECT_EQ(text.Language(), u"English"_s);
    EXPECT_EQ(text.Translator(), u"J. Novák"_s);
    EXPECT_EQ(text.GetText(12), u"Twelve, \"quoted\""_s);
    // An empty entry (3) and a missing one (4) compare alike, since QString treats null and empty
    // as equal.
    EXPECT_EQ(text.GetText(3), QString());
    EXPECT_EQ(text.GetText(4), QString());
    // The look-up ignores case, while SaveTo keeps the spelling of the header that was read.
    EXPECT_EQ(text.Section(u"_pripominka"_s),
              (QStringList{u"Form.Caption=Remarks"_s, u"Ctrl.btOK=\"caption=&OK\",\"hint=Save the note\""_s, u"[a]b]"_s}));

    const QStringList saved = text.SaveTo();
    EXPECT_EQ(saved, (QStringList{u"[LANGOPTIONS]"_s, u"language=English"_s, u"translator=J. Novák"_s,
                                  u"[_Pripominka]"_s, u"Form.Caption=Remarks"_s,
                                  u"Ctrl.btOK=\"caption=&OK\",\"hint=Save the note\""_s, u"[a]b]"_s,
                                  u"[RESOURCESTRING]"_s, u"12=Twelve, \"quoted\""_s, u"3="_s}));
    tLanguageText again;
    again.Assign(saved);
    EXPECT_EQ(again.SaveTo(), saved);

    // A changed section replaces the old one in its place; the same lines change nothing.
    EXPECT_FALSE(again.SetSection(u"_PRIPOMINKA"_s, text.Section(u"_Pripominka"_s)));
    EXPECT_TRUE(again.SetSection(u"_Pripominka"_s, {u"Form.Caption=Notes"_s}));
    EXPECT_TRUE(again.SetSection(u"Nova"_s, {u"Form.Caption=New"_s}));
    // Index 3 skips "[LANGOPTIONS]" and its two entries.
    EXPECT_EQ(again.SaveTo().mid(3, 2), (QStringList{u"[_Pripominka]"_s, u"Form.Caption=Notes"_s}));
    // A section with a new name goes to the end.
    EXPECT_EQ(again.SaveTo().last(), u"Form.Caption=New"_s);
}

TEST(LanguageText, MissingOptionsAreUnknownAndMissingTextsEmpty)
{
    // No lines at all, no options section, and an option with an empty value all count as missing.
    for (const QStringList& lang : {QStringList{}, QStringList{u"[Okno]"_s, u"Form.Caption=X"_s},
                                    QStringList{u"[LANGOPTIONS]"_s, u"language="_s}}) {
        tLanguageText text;
        text.Assign(lang);
        EXPECT_EQ(text.Language(), u"unknown"_s);
        EXPECT_EQ(text.Translator(), u"unknown"_s);
        EXPECT_EQ(text.GetText(1), QString());
    }
}

// Digits are cut only behind the last underscore and only when a name remains: "a_b_12" gives
// "a_b", but "_1" stays whole.
TEST(LanguageText, WindowNamesDropANumberBehindAnUnderscore)
{
    // clang-format off
    const std::pair<QString, QString> cases[] = {
        {u"Dialog_3"_s, u"Dialog"_s},
        {u"Form1"_s,    u"Form1"_s},
        {u"A_1"_s,      u"A"_s},
        {u"_1"_s,       u"_1"_s},
        {u"a_b_12"_s,   u"a_b"_s},
        {u"a_"_s,       u"a_"_s},
    };
    // clang-format on
    for (const auto& [name, section] : cases)
        EXPECT_EQ(tLanguageText::FormName(name, u"QWidget"_s), section) << name.toStdString();
    // Without an object name the class name serves, less its namespace.
    EXPECT_EQ(tLanguageText::FormName(QString(), u"kx::T_Pripominka"_s), u"T_Pripominka"_s);
}

} // namespace
} // namespace kx
