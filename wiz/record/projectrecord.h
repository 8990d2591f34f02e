#ifndef PROJECTRECORD_H
#define PROJECTRECORD_H

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// How a project was made, kept in its folder so that a later run can tell the
// user's edits from the template's changes:
//
//   .wiz/project.json       the template, the answers, the GUIDs, the date, and
//                           each file the template produced with its SHA-256
//   .wiz/base/<sha256>      the bytes the template produced, for text files
//   .wiz/.gitattributes     "* -text", so no checkout changes the base's line ends
//
// A record travels with the project, so reading it trusts nothing in it.
struct recordedFile
{
    QString path; // below the project folder, "src/main.c"
    QByteArray sha256; // of the bytes the template produced, 64 lower-case hex digits
    bool binary = false; // no base blob is kept
    QString source; // folder templates: the path under files/ it came from
    bool conflicted = false; // the last update left markers in it
};

class projectRecord
{
public:
    static constexpr int formatVersion = 1;
    static QString folderName() { return QStringLiteral(".wiz"); }

    QString title; // the template's title, how it is found again
    QString kind; // "library" or "folder"
    QString version; // the template's version, empty where it has none
    QString project;
    QJsonObject options; // folder templates: every option's final value
    QStringList parameters; // library templates: the parameters, without the program path
    QStringList guids; // in the order the run used them
    QString date; // the date the run used, "2026-12-13"
    QList<recordedFile> files;

    // Adds a file the template produced; its base is kept unless it is binary.
    void addFile(const QString &path, const QByteArray &bytes, const QString &source = QString());
    // The same for a file hashed already; base is its bytes, for a text.
    void addHashed(const QString &path, const QByteArray &sha256, bool binary,
        const QByteArray &base, const QString &source = QString());
    const recordedFile *file(const QString &path) const;
    // The base bytes of a text file, or an empty array.
    QByteArray base(const QString &path) const;

    // The record's files by path below the project folder, ".wiz/project.json" first.
    QList<QPair<QString, QByteArray>> toFiles() const;
    QByteArray toJson() const;

    // Reads and checks the record below projectFolder: every path, every base
    // blob against its hash. False with one line naming the cause.
    static bool read(const QString &projectFolder, projectRecord *record, QString *error);
    // The same checks on a record's JSON and its blobs, got by hash.
    static bool parse(const QByteArray &json,
        const std::function<bool(const QByteArray &sha256, QByteArray *bytes)> &blob,
        projectRecord *record, QString *error);

    // A path a record may hold: relative, "/"-separated, no NUL or other
    // control character, no empty, "." or ".." part, not inside the record's
    // own folder.
    static bool isSafePath(const QString &path);
    static QByteArray hash(const QByteArray &bytes);

private:
    qsizetype indexOf(const QString &path) const;

    QMap<QByteArray, QByteArray> m_bases; // by hash
    // Where each path is in files, so that a record of a thousand files is
    // not searched a thousand times; checked where it is used.
    QHash<QString, qsizetype> m_at;
};

#endif
