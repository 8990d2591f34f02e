#ifndef RECORDEDTEMPLATE_H
#define RECORDEDTEMPLATE_H

#include "plugincatalog.h"
#include "projectrecord.h"

#include <QString>

// The template that made a recorded project, as an update needs it: the
// record read and checked, the template found by the recorded title among
// those the wizard lists (never by a path from the record), and no older than
// the version that made the project.
struct recordedTemplate
{
    // The record; for a template folder its answers as the template takes
    // them again (see find()).
    projectRecord record;
    pluginEntry entry;
    QString version; // the template's version now, empty where it has none

    // The project's template, or false with the one-line cause in *error.
    static bool find(const QString &folder, recordedTemplate *out, QString *error);
    // The first file the last update left conflict markers in, as one line
    // saying so; empty when there is none.
    static QString markersLeft(const QString &folder, const projectRecord &record);
};

#endif
