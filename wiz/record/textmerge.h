#ifndef TEXTMERGE_H
#define TEXTMERGE_H

#include "mergemodule.h"

#include <QByteArray>
#include <QString>

// The three-way merge of one file's bytes: the base B (what the template
// produced last time), yours Y (on disk) and the template's T (produced now).
//
// The merge runs on text without the UTF-8 byte-order mark and with LF line
// ends, so that a change of line ends alone is no conflict; the result goes
// out with Y's line ends where the user changed them from B's, else with T's,
// and with the mark where T has one. A file whose line ends are mixed is
// merged as it is. Bytes are never decoded, so any 8-bit text survives.
class textMerge
{
public:
    enum Resolution { Markers, Mine, Template };
    enum LineEnds { NoLineEnds, Lf, CrLf, Mixed };

    struct Result
    {
        mergeModule::Status status = mergeModule::Failed;
        QByteArray bytes; // the merged file, for Clean and Conflicts
        QString error;
    };

    // Labels "yours", "base BASEVERSION", "template TEMPLATEVERSION".
    static Result merge(mergeModule &module, const QByteArray &base, const QByteArray &yours,
        const QByteArray &theirs, const QString &baseVersion, const QString &templateVersion,
        Resolution resolution = Markers);

    // A NUL in the first 8000 bytes.
    static bool isBinary(const QByteArray &bytes);
    static LineEnds lineEnds(const QByteArray &bytes);
    // True when bytes hold the markers merge() writes, a line from each of
    // the opening, the base and the closing one.
    static bool hasConflictMarkers(const QByteArray &bytes);
};

#endif
