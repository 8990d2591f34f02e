/*
 * Validates UTF-8 and locates places in raw bytes. firstInvalid() scans with sequence() and feeds
 * the three validity queries, while position(), withoutBom() and withNewlines() work on the bytes
 * directly.
 */
#include "filecontent.h"

#include <algorithm>
#include <cstring>

namespace {

// The length of the UTF-8 sequence at bytes[i], or 0 when it is not one.
int sequence(const uchar *bytes, qsizetype i, qsizetype size)
{
    const uchar lead = bytes[i];
    int length;
    uchar low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // The second byte's range narrows per lead byte. E0 needs A0 to BF and F0 needs 90 to BF,
        // which rules out overlong forms; ED stops at 9F to rule out surrogates; F4 stops at 8F to
        // stay within U+10FFFF.
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        // Stray continuation bytes, C0, C1 and F5 or above are never lead bytes.
        return 0;
    }
    // A sequence cut off by the end fails here, so the offset reported is that of its lead byte.
    if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if ((bytes[i + k] & 0xc0) != 0x80)
            return 0;
    }
    return length;
}

// The offset of the first byte that is not UTF-8, or -1.
qsizetype firstInvalid(QByteArrayView view)
{
    const uchar *bytes = reinterpret_cast<const uchar *>(view.data());
    const qsizetype size = view.size();
    qsizetype i = 0;
    while (i < size) {
        // Most of a text is ASCII: 32 bytes at a time, then eight.
        if (i + 32 <= size) {
            // memcpy reads the words without any alignment demand; any set top bit drops the scan
            // to the slower steps below.
            quint64 words[4];
            std::memcpy(words, bytes + i, 32);
            if (!((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL)) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            if (!(word & 0x8080808080808080ULL)) {
                i += 8;
                continue;
            }
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = sequence(bytes, i, size);
        if (!length)
            return i;
        i += length;
    }
    return -1;
}

} // namespace

bool fileContent::isUtf8(QByteArrayView bytes)
{
    return firstInvalid(bytes) < 0;
}

int fileContent::invalidUtf8Line(QByteArrayView bytes)
{
    const qsizetype at = firstInvalid(bytes);
    return at < 0 ? 0 : 1 + int(bytes.first(at).count('\n'));
}

qsizetype fileContent::invalidUtf8Offset(QByteArrayView bytes)
{
    return firstInvalid(bytes);
}

QString fileContent::position(QByteArrayView text, qsizetype offset)
{
    offset = qBound(qsizetype(0), offset, text.size());
    const QByteArrayView before = text.first(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    qsizetype column = 1;
    // The byte-order mark is skipped only on the line that starts at offset 0, and continuation
    // bytes add no column. Example: in "a\nxé!" the '!' at offset 5 gives "2:3".
    for (qsizetype i = std::max(lineStart, before.startsWith("\xef\xbb\xbf") ? qsizetype(3) : 0);
         i < offset; ++i) {
        if ((uchar(before[i]) & 0xc0) != 0x80)
            ++column;
    }
    return QStringLiteral("%1:%2").arg(1 + before.count('\n')).arg(column);
}

QByteArrayView fileContent::withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
}

QByteArray fileContent::withNewlines(QByteArray bytes, const QString &newline)
{
    if (newline == u"lf")
        return bytes.replace("\r\n", "\n");
    if (newline != u"crlf" || !bytes.contains('\n'))
        return bytes;
    QByteArray out;
    // The extra sixteenth is room for the added CRs.
    out.reserve(bytes.size() + bytes.size() / 16);
    qsizetype at = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', at)) {
        out.append(bytes.constData() + at, end - at);
        // An LF already after a CR gets no new CR, so CR LF text comes out as it went in; the end
        // == 0 test keeps at() in range.
        if (end == 0 || bytes.at(end - 1) != '\r')
            out.append('\r');
        out.append('\n');
        at = end + 1;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}
