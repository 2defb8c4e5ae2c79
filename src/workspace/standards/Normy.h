#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace kx {

class IVypocet;
class tDataFile;
class tPol;

// One standard a compartment can be calculated under, in the order of the menus.
struct tNormaInfo
{
    int code;
    const char16_t* standard;
    // 2: the ČSN 73 0802 family, 4: the ČSN 73 0804 family.
    int family;
    const char16_t* editorClass;
    const char16_t* action;
    const char16_t* menuCaption;
};

// The eight standards in menu order.
std::span<const tNormaInfo> Normy();
// The entry of a code, null for an unknown code.
const tNormaInfo* NormaInfo(int code);
// The family of a code (2 or 4), 0 for an unknown code.
int RodinaNormy(int code);

// The mask of hidden standards that the main window starts with (bits 21 and 22: ČSN 73 0835
// and 0842).
inline constexpr int cSkryteNormy = 6291456;
// Whether the menu item at position (from 0) is hidden by the mask: bit 16 + position.
bool NormaSkryta(int position, int mask);

// The status hint while a family's editor is made: "Vytvářím modul ČSN 73 08%2.2d".
QString HintVytvarimModul(int code);

// The code stored for an object, validated. kind is "\Úsek" or "\Místnost", name the object's
// GUID, current the code the window shows. An unknown code is reported through warn, replaced by
// 2 in the document and answered as 2.
int ReadNormu(tDataFile& data, const QString& kind, const QString& name, int current,
              const std::function<void(const QString& text)>& warn);

// A compartment (usek true) or a room of the editor's family under the editor's code: the class of
// the family, its Norma the given code.
std::unique_ptr<tPol> NovyObjekt(IVypocet* editor, int code, bool usek, const QString& name, tDataFile* data);

} // namespace kx
