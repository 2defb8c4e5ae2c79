#pragma once

namespace kx {

class T_Vypocet;

// Gives the editor's room panel and fire-risk inputs their record-list dialogs (contents,
// persons, stored goods), the compartment picker and the openings database. A hook set before
// (a test's) stays.
void JoinEditorDialogs(T_Vypocet& editor);

} // namespace kx
