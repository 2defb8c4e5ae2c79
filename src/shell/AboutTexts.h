#pragma once

#include <QString>

namespace kx {

// The program-wide version texts that protocols and templates print.
extern QString TypProgramu;    // "2025"
extern QString VerzeProgramu;  // "verze " + the file version from its first digit
// "verze " and the version from its first digit on, trailing null characters removed.
QString VersionText(const QString& fileVersion);
// Sets both texts from the program's file version (done when the about box is made).
void SetProgramVersionTexts();

// The edition of a standard by its code (2, 4, 33, 34, 45; 0 for the other standards and
// regulations); any other code leaves Default.
QString VerzeNormy(int code, const QString& Default = QString());
// The standards message.
QString NormyMessage();
inline const QString NormyCaption = QStringLiteral("Informace o použitých normách");

} // namespace kx
