#ifndef UPDATEPLANNER_H
#define UPDATEPLANNER_H

#include "projectrecord.h"
#include "textmerge.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// What an update does to each file, decided from bytes alone: the base B
// (the record), yours Y (the project folder as it is) and the template's T
// (the template rendered again). The run, its dry run and a review in the
// window all act on the same plan; nothing here touches a file.
class updatePlanner
{
public:
    struct Rendered
    {
        QString path; // below the project folder
        QByteArray bytes;
        QString source; // folder templates: the path under files/
    };

    struct Options
    {
        textMerge::Resolution resolution = textMerge::Markers;
        bool restoreDeleted = false;
        // A folder template's file set follows from the recorded answers, so
        // a file it no longer writes may go; a library template's may depend
        // on what no record holds, so such a file stays.
        bool folderTemplate = true;
        QString baseVersion;
        QString templateVersion;
    };

    enum Word {
        Create,
        Replace,
        Merge,
        Conflict,
        Kept,
        Remove,
        Rename,
        SkipDeleted,
        Unchanged,
        Failed
    };

    struct Step
    {
        Word word = Unchanged;
        QString path;
        QString from; // Rename: the old path, which goes
        bool write = false; // path gets bytes
        QByteArray bytes;
        bool remove = false; // Remove: path goes
        bool aside = false; // T's bytes go beside the record, .wiz/update/PATH
        QByteArray asideBytes;
        bool conflicted = false; // markers in path, or T set aside
        QString reason; // Failed
    };

    // yours holds the files of the project folder by path, those missing are
    // absent. Steps come sorted by path.
    static QList<Step> plan(const projectRecord &record, const QMap<QString, QByteArray> &yours,
        const QList<Rendered> &theirs, const Options &options, mergeModule &module);

    static QString word(Word word);
    // The report line: "merge src/a.c", "rename NEW from OLD".
    static QString line(const Step &step, const QString &prefix = QString());
};

#endif
