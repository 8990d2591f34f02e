/*
 * Merges three versions of one file's bytes: each side loses a leading UTF-8 byte-order mark and,
 * unless any side's line ends are Mixed, has CRLF turned to LF. The three then go to the merge
 * module with their labels and the side to favor. After a Clean or Conflicts result, merge() puts
 * back line ends chosen from the sides and the template's mark. isBinary and lineEnds also serve
 * merge() itself, while hasConflictMarkers only checks bytes for the markers a merge writes.
 */
#include "textmerge.h"

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

QByteArray withoutMark(const QByteArray &bytes)
{
    return bytes.startsWith(byteOrderMark) ? bytes.mid(byteOrderMark.size()) : bytes;
}

QByteArray toLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

QByteArray toCrLf(const QByteArray &lf)
{
    QByteArray out;
    // One extra byte per LF: "a\nb\n" has 4 bytes and 2 LFs, so 6 are reserved, exactly what comes
    // out.
    out.reserve(lf.size() + lf.count('\n'));
    for (const char c : lf) {
        // Each LF gains a CR before it; merge() calls this only when no side was Mixed, so its
        // inputs had been made LF-only first.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool startsLine(const QByteArray &bytes, qsizetype at)
{
    // Offset 0 counts as a line start; otherwise the byte before must be LF, which also holds in
    // CRLF text.
    return at == 0 || bytes[at - 1] == '\n';
}

} // namespace

bool textMerge::isBinary(const QByteArray &bytes)
{
    // Only the first 8000 bytes are looked at, so a NUL further in leaves the bytes counted as
    // text.
    return bytes.left(8000).contains('\0');
}

textMerge::LineEnds textMerge::lineEnds(const QByteArray &bytes)
{
    bool lf = false;
    bool crLf = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\r') {
            if (at + 1 == bytes.size() || bytes[at + 1] != '\n')
                return Mixed; // a CR of its own is no line end of either kind
            crLf = true;
            // Skips the CRLF's LF so that it is not also counted as a bare LF, which would make
            // every CRLF file Mixed.
            ++at;
        } else if (bytes[at] == '\n') {
            lf = true;
        }
    }
    if (lf && crLf)
        return Mixed;
    // Neither CR nor LF anywhere, as in a one-line file without a final newline, gives NoLineEnds.
    return crLf ? CrLf : lf ? Lf : NoLineEnds;
}

bool textMerge::hasConflictMarkers(const QByteArray &bytes)
{
    const qsizetype open = bytes.indexOf("<<<<<<< yours");
    if (open < 0 || !startsLine(bytes, open))
        return false;
    // Each marker is sought after the one before it, and only from the first opening marker on.
    const qsizetype base = bytes.indexOf("||||||| base", open);
    if (base < 0 || !startsLine(bytes, base))
        return false;
    const qsizetype close = bytes.indexOf(">>>>>>> template", base);
    return close >= 0 && startsLine(bytes, close);
}

textMerge::Result textMerge::merge(mergeModule &module, const QByteArray &base,
    const QByteArray &yours, const QByteArray &theirs, const QString &baseVersion,
    const QString &templateVersion, Resolution resolution)
{
    Result result;
    // Any binary side ends the merge before the module is called, with empty bytes.
    if (isBinary(base) || isBinary(yours) || isBinary(theirs)) {
        result.status = mergeModule::Binary;
        return result;
    }
    const QByteArray b = withoutMark(base);
    const QByteArray y = withoutMark(yours);
    const QByteArray t = withoutMark(theirs);
    const LineEnds endsB = lineEnds(b);
    const LineEnds endsY = lineEnds(y);
    const LineEnds endsT = lineEnds(t);
    // One Mixed side leaves all three sides unconverted, so the merge sees every side as written.
    const bool mixed = endsB == Mixed || endsY == Mixed || endsT == Mixed;

    const mergeModule::Favor favor = resolution == Mine ? mergeModule::Ours
        : resolution == Template                        ? mergeModule::Theirs
                                                        : mergeModule::Markers;
    const mergeModule::Result merged = module.merge(mixed ? b : toLf(b), mixed ? y : toLf(y),
        mixed ? t : toLf(t), QByteArrayLiteral("yours"), "base " + baseVersion.toUtf8(),
        "template " + templateVersion.toUtf8(), favor);
    result.status = merged.status;
    result.error = merged.error;
    // Failed or Binary from the module returns with empty bytes and no line-end or mark handling.
    if (merged.status != mergeModule::Clean && merged.status != mergeModule::Conflicts)
        return result;

    QByteArray out = merged.bytes;
    if (!mixed) {
        // The user's choice of line ends wins only where the user made one.
        const bool userChanged = endsY != NoLineEnds && endsY != endsB && endsB != NoLineEnds;
        // B LF, Y CRLF, T LF: the user changed, so CRLF. B CRLF, Y CRLF, T LF: the user did not,
        // so T's LF.
        LineEnds ends = userChanged ? endsY : endsT;
        if (ends == NoLineEnds)
            ends = endsY != NoLineEnds ? endsY : endsB;
        if (ends == CrLf)
            out = toCrLf(out);
    }
    // A mark on Y alone is dropped, since Y's was stripped above.
    if (theirs.startsWith(byteOrderMark))
        out.prepend(byteOrderMark);
    result.bytes = out;
    return result;
}
