// The style sets of the calculation window's report texts.
#include "workspace/ui/MainVyp.h"

#include "core/app/InNastaveni.h"
#include "core/richtext/RichDocument.h"
#include "core/template/EditInterfaces.h"
#include "database/dmKalorix.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorFile.h"
#include "report/ui/ReportEdit.h"
#include "workspace/ui/StavbaPages.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The intro style set replaces the template's own when it is chosen in the settings and the
// database module exists and is enabled. Otherwise the template's file name serves as the style
// name.
QString T_MainVyp::StyleNameFor(const QString& templateFile)
{
    const Tdm* dm = Tdm::Instance();
    if (FirstPageStyle() && dm && dm->Enabled())
        return cUvod;
    return templateFile;
}

QString T_MainVyp::ActiveStyleName() const
{
    return StyleNameFor(TemplateName());
}

bool T_MainVyp::ActiveStyle(RichStyleTable& styles) const
{
    return T_Editor::LoadStyle(styles, ActiveStyleName());
}

void T_MainVyp::ApplyChangeStyle()
{
    EditOff();
    const auto on = qScopeGuard([this] { EditOn(); });
    // A rich text field is handed to the host only if it has the focus and lies inside this
    // window. In other cases the host gets null.
    auto* focused = qobject_cast<QTextEdit*>(QApplication::focusWidget());
    if (focused && !isAncestorOf(focused))
        focused = nullptr;
    CalcWindowHost().UpdateEditor(focused && focused->acceptRichText() ? focused : nullptr, true);
    RichStyleTable styles;
    // Without a stored set the texts keep their own styles.
    if (!ActiveStyle(styles))
        styles = RichStyleTable();
    if (TReportEdit* chapters = fStavba ? fStavba->ReportEdit() : nullptr)
        chapters->SetStyles(styles);
}

// The report's style hook. False leaves rv unchanged: inside the settings, without the intro
// style, in a lite report, or when the intro set cannot be loaded.
bool T_MainVyp::UpdateStyle(RichDocument& rv) const
{
    if (InNastaveni() || !FirstPageStyle() || fInLiteReport)
        return false;
    RichStyleTable styles;
    if (!T_Editor::LoadStyle(styles, cUvod))
        return false;
    rv.setStyles(TakeStyleSet(rv.styles(), styles));
    return true;
}

} // namespace kx
