#pragma once

#include <QString>

namespace kx {

class Tdm;

// Which synchronisation options the settings dialog offers, from the update mode R (index of
// "Aktualizace databáze") and the community mode: the interval only for automatic updates, the
// update type and the community option unless updates are forbidden, the edit permission while
// the community option is on and contributing, the new-author option with the community option.
struct UpdateOptionsEnabled
{
    bool Interval = false;
    bool TypUpdate = false;
    bool Comunity = false;
    bool Upravy = false;
    bool NewAuthor = false;
};
UpdateOptionsEnabled UpdateOptionsRule(int runUpdate, int comunity);

// The macro caption put in place of the selection [selStart, selStart + selLength) of text, or
// at the caret when nothing is selected; caret is then behind the inserted text.
QString InsertMacro(const QString& text, int selStart, int selLength, const QString& macro, int& caret);

// The user's author identity and synchronisation options kept in the construction database:
// the author row of `Zdroje` (the module's author ID) and section "UserConfig" of the settings
// kept in the database.
struct AuthorSettings
{
    int ID = 0;
    QString Name, Phone, Email;
    int Upravy = 1;  // Status of the row: who may edit the user's records
    int RunUpdate = 0;
    int Interval = 30;
    int TypUpdate = 0;
    int Comunity = 0;
    int NewAuthor = 0;
};
AuthorSettings LoadAuthorSettings(Tdm& dm);
// The author row is updated (one parameterised statement) only when authorChanged; the
// "UserConfig" values always. The database's change recording stays on, so the change is
// published at the next synchronisation.
void StoreAuthorSettings(Tdm& dm, const AuthorSettings& settings, bool authorChanged);

// Writes the templates the program carries into folder, each one that is not there yet; the
// number written.
int UnpackTemplates(const QString& folder);

} // namespace kx
