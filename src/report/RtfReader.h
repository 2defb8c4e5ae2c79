#pragma once

#include <QByteArrayView>

namespace kx {

class RichDocument;

// Our own RTF reader: what our writer writes and what common word processors write. It reads
// paragraph and character formatting (as styles of the document's table), fonts, colours,
// tables with merged cells and tables in their cells (up to 16 deep), PNG and JPEG
// pictures, page breaks, header, footer and the page setup. The fields PAGE and NUMPAGES become
// page fields, a HYPERLINK a link, every other field its shown text. Unknown control words are
// skipped.
//
// It is bounded: groups deeper than MaxRtfDepth are skipped, a picture larger than
// MaxRtfPicture bytes is dropped and a table has at most MaxRtfColumns columns.
inline constexpr int MaxRtfDepth = 200;
inline constexpr qsizetype MaxRtfPicture = 32 * 1024 * 1024;
inline constexpr int MaxRtfColumns = 63;

// Replaces body, header, footer, styles and page setup of the document with the RTF's; raises
// EConvertError and leaves the document unchanged when the bytes are not RTF.
void LoadRtf(RichDocument& document, QByteArrayView rtf);

} // namespace kx
