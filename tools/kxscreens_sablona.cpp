// Pictures of the template commands: a template with sections and variables and the commands'
// context menu on a section marker, and the section and variable dialogs filled from the data
// source of an example calculation.
#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "model/document/Dokument.h"
#include "report/TemplateText.h"
#include "report/ui/EditorObsahu.h"
#include "report/ui/SectionDialog.h"
#include "report/ui/TemplateCommands.h"
#include "report/ui/VariableDialog.h"
#include "workspace/report/ReportSource.h"
#include "kxscreens_widget.h"

#include <QComboBox>
#include <QDir>
#include <QAbstractItemView>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Everything is fed from the example calculation. A kx::Exception ends the run and drops the
// pictures still to come, whereas a picture that cannot be saved only turns the result false.
bool SaveTemplateScreens(const QDir& out, const QDir& examples)
{
    try {
        using namespace kx;
        bool ok = true;
        const QString file = examples.filePath(u"kancelare/kancelare.kxc"_s);
        auto doc = tDokument::Open(file);
        if (!doc)
            return false;
        // The source is built from the opened document, so doc has to stay alive as long as the
        // dialogs and commands below use the source.
        CalcReportSource source(tReportData::Of(*doc, file), tReportOptions{});
        // A section record is its name, a tab, and then key=value lines each ended by CR LF. The
        // three records here go from the outermost section, buildings, to the innermost, rooms.
        const QString budovy = u"Budovy\tTypeS=1\r\nTypeKX=1\r\nTextS=opakovaný text\r\nTypeKXs=budovy\r\n"_s;
        const QString useky = u"Useky\tTypeS=1\r\nTypeKX=3\r\nTextS=opakovaný text\r\nTypeKXs=požární úseky\r\n"_s;
        const QString mistnosti = u"Mistnosti\tTypeS=2\r\nTypeKX=2\r\nHlav=1\r\nPata=1\r\nTextS=tabulka\r\n"
                                  u"TypeKXs=místnosti\r\nPopis=Místnosti úseku\r\nPodmR=PlochaM > 0\r\n"_s;

        // A template and the commands' menu on a section marker.
        {
            // Declared before the editor on purpose: QTextEdit does not own a document set from
            // outside, so the template must outlive it.
            RichDocument tmpl;
            // Section Useky opens in the first paragraph and closes in the fourth, with the
            // section Poznamka nested inside it and closed within its own paragraph. The file
            // marker stands after both.
            ReadTemplateText(u"[styles]\ntext 0 \"Normální\" font=\"Arial\" size=10\npara 0 \"Normální\"\n[body]\n"
                             u"p 0: {sec Useky TypeS=1 TypeKX=3 Popis=\"Požární úseky\"}\n"
                             u"p 0: Úsek {var Name} má plochu {var Plocha TypeV=1 FormV=%n} m².\n"
                             u"p 0: {sec Poznamka TypeS=0 Popis=Poznámka}Poznámka k úseku.{end Poznamka}\n"
                             u"p 0: {end Useky}\n"
                             u"p 0: {file Priloha.kxt File=Priloha.kxt}\n"_s,
                             tmpl);
            QTextEdit edit;
            edit.setDocument(tmpl.document());
            edit.resize(640, 220);
            // Both callbacks return addresses of local objects, all of them declared earlier, so
            // they are still valid whenever the commands ask for them.
            TemplateCommands cmds([&] { return TemplateTarget{&edit, &tmpl}; }, [&] { return &source; }, &edit);
            QTextCursor at(tmpl.document());
            // Block 0 is the paragraph with the opening marker of Useky. The cursor must stand
            // there before AddToContextMenu runs, as the menu is meant to be that of a section
            // marker.
            at.setPosition(tmpl.document()->findBlockByNumber(0).position());
            edit.setTextCursor(at);
            ok &= kxscreens::SaveWidget(edit, out, u"sablona-editor"_s, false);
            QMenu menu;
            // These four entries have no action behind them; they only give the menu the look of
            // an editor's usual one before the template commands join it.
            menu.addAction(u"Zpět"_s);
            menu.addAction(u"Vyjmout"_s);
            menu.addAction(u"Kopírovat"_s);
            menu.addAction(u"Vložit"_s);
            cmds.AddToContextMenu(&menu);
            ok &= kxscreens::SaveWidget(menu, out, u"sablona-menu-sekce"_s);
        }
        {
            T_SectionEditor dlg;
            dlg.Load(mistnosti, useky);
            ok &= kxscreens::SaveWidget(dlg, out, u"sablona-sekce"_s);
        }
        {
            T_VariableEditor dlg;
            // The records contain CR LF themselves, so each one is escaped before they are joined
            // with CR LF; unescaped, the end of a record could not be told from the end of a line
            // within it. The order runs from the rooms outwards to the buildings.
            const QString chain = StringToEscStr(mistnosti, false) + u"\r\n"_s + StringToEscStr(useky, false)
                + u"\r\n"_s + StringToEscStr(budovy, false);
            dlg.Load(u"PlochaM\tTypeV=1\r\nTextV=číslo\r\nFormV=%n\r\nPopis=Plocha místnosti\r\nTypeSum=1\r\n"_s, &source,
                     chain);
            ok &= kxscreens::SaveWidget(dlg, out, u"sablona-promenna"_s, false);
            dlg.edNameEx->showPopup();
            // The open list of a combo box is a top-level window of its own, so that window is
            // grabbed and not the dialog.
            ok &= kxscreens::GrabShown(*dlg.edNameEx->view()->window(), out, u"sablona-promenna-nazvy"_s);
            dlg.edNameEx->hidePopup();
            dlg.close();
        }
        {
            // The contents definition with four levels, the second one in bold.
            EditorObsahu::tObsah obsah;
            obsah.SetLevel(4);
            // The style is a copy, so the bold flag takes effect only through setText, and that
            // has to happen before the dialog loads the definition.
            RichTextStyle bold = obsah.Styles().text(1);
            bold.bold = true;
            obsah.Styles().setText(1, bold);
            T_EditorObsahu dlg;
            dlg.Load(obsah);
            ok &= kxscreens::SaveWidget(dlg, out, u"obsah-definice"_s);
        }
        return ok;
    } catch (const kx::Exception& e) {
        // The message goes to the error output, and the caller learns of the failure only through
        // the false result.
        std::fprintf(stderr, "template commands: %s\n", qPrintable(e.message()));
        return false;
    }
}
