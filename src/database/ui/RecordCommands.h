#pragma once

#include <functional>

class QWidget;

namespace kx {

class TLiteQuery;

// The record dialog a command asks for: the full one of the database window, the compact one of
// picking constructions for a calculation.
enum class tRecDialog { EditRec, EditRecMini };

// New, edit and copy of one construction: the edit data set of the module (on the row to change),
// the browse set of the window's grid (for moving to the previous or next row) and the dialog
// kind; true when a row was posted. The record editor registers them when the program starts;
// until then the window's record commands stay disabled.
using tRecordCommand =
    std::function<bool(TLiteQuery& editSet, TLiteQuery& browseSet, tRecDialog dialog, QWidget* parent)>;

struct tRecordCommands
{
    tRecordCommand NewRecord, EditRecord, CopyRecord;
};

void SetRecordCommands(tRecordCommands commands);
const tRecordCommands& RecordCommands();

} // namespace kx
