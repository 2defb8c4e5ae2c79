/*
 * Carries the stored tab side from the settings through the window to the tagged page controls,
 * its own and those of both editors.
 */
#include "core/settings/IniMain.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"

#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The page controls that take the editors' tab position carry this tag.
constexpr int kTabEditTag = 12;

QTabWidget::TabPosition Position(int position)
{
    switch (position) {
    case 0: return QTabWidget::North;
    case 2: return QTabWidget::West;
    case 3: return QTabWidget::East;
    // Position 1, the setting's default, lands here.
    default: return QTabWidget::South;
    }
}

void NastavTaby(const QWidget& root, int position)
{
    for (QTabWidget* pc : root.findChildren<QTabWidget*>())
        if (pc->property("tag").toInt() == kTabEditTag)
            pc->setTabPosition(Position(position));
}

} // namespace

void T_Vypocet::NastavPC(int position)
{
    // Tagged before the walk below, which passes over page controls without the tag.
    if (pcUseky)
        pcUseky->setProperty("tag", kTabEditTag);
    // Containers docked outside the form are roots of their own, so their tabs turn too.
    for (const QWidget* root : Roots())
        NastavTaby(*root, position);
}

void T_MainVyp::SetTabEditPosition(int position)
{
    // Corrected before the comparison: a stored 7 becomes 1, and tabs already at 1 stay untouched.
    if (position < 0 || position > 3)
        position = 1;
    if (position == fTabEditPosition)
        return;
    fTabEditPosition = position;
    NastavTaby(*this, position);
    for (T_Vypocet* editor : {fVypocet02, fVypocet04})
        if (editor)
            editor->NastavPC(position);
}

void T_MainVyp::UpdateConfig()
{
    SetTabEditPosition(_Ini().ReadInteger(u"Program"_s, u"PageTab"_s, 1));
    ApplyChangeStyle();
}

} // namespace kx
