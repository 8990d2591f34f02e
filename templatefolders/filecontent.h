#ifndef FILECONTENT_H
#define FILECONTENT_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>

// The byte-level steps of a template folder's text files, each one pass over
// the bytes without decoding them.
namespace fileContent {

// Whether bytes are UTF-8 as Qt's decoder takes it: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off at the end.
bool isUtf8(QByteArrayView bytes);
// The line of the first byte that is not UTF-8, from 1; 0 when all are.
int invalidUtf8Line(QByteArrayView bytes);
// The offset of the first byte that is not UTF-8; -1 when all are.
qsizetype invalidUtf8Offset(QByteArrayView bytes);

// "LINE:COLUMN" of the byte at offset in a UTF-8 text, both from 1; a column
// counts characters, so an editor's cursor lands on the place. A byte-order
// mark at the start is no character.
QString position(QByteArrayView text, qsizetype offset);

// bytes without a UTF-8 byte-order mark at their start.
QByteArrayView withoutBom(QByteArrayView bytes);

// Line ends made "lf" (each CR LF an LF) or "crlf" (each LF not after a CR a
// CR LF); "keep" or anything else leaves them.
QByteArray withNewlines(QByteArray bytes, const QString &newline);

inline std::string_view view(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace fileContent

#endif
