#ifndef TEMPLATEFOLDER_H
#define TEMPLATEFOLDER_H

#include "foldertree.h"
#include "manifest.h"
#include "options.h"
#include "placeholders.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class byteArena;

// One file of a rendered project. The renderer writes nothing: the caller
// writes the list with its own writer.
struct renderedFile
{
    QString path; // relative to the project folder, "/"-separated
    QString source; // the stored file it comes from, below files/: "src/%{name}.c"
    QByteArray bytes;
    bool executable = false; // the stored file's owner may execute it
    bool binary = false; // copied byte for byte
};

struct renderResult
{
    QList<renderedFile> files; // sorted by path; empty when errors is not
    QStringList notes; // "PATH: copied as binary", "PATH:LINE: ... written as "?""
    QStringList errors;
    // Every option's value as the files were rendered with it, computed ones
    // included.
    placeholders::Values values;
};

// A template folder: template.json and the files/ tree. load() reads and
// checks all of it (every file, rule, name and placeholder), so a template
// that loads renders for any valid option values. Every message names the
// file relative to the folder: "template.json: files[0].match: ...",
// "files/src/%{name}.c:12: unknown placeholder "%{nmae}"".
class templateFolder
{
public:
    // False with *errors on any mistake. wizardVersion is compared with
    // "requires"; an empty one skips the comparison.
    // Every part of the folder is read through descriptors and checked (see
    // folderTree) as trust says.
    static bool load(const QString &folder, const QString &wizardVersion, templateFolder *out,
        QStringList *errors, folderTree::Trust trust = folderTree::EveryPart);

    const templateManifest &manifest() const { return m_manifest; }
    QString folder() const { return m_folder; }

    // The project's files for name and values (see templateOptions; an option
    // missing from values takes its default). date gives %{year} and %{date};
    // newGuid a fresh GUID for each %{guid.N}. A mistake that only these
    // values show (an output path with ".." or ":", two files on one path, a
    // line break in a value) gives errors and no files.
    renderResult render(const QString &name, const placeholders::Values &values, const QDate &date,
        const std::function<QString()> &newGuid = templateFolder::newGuid) const;
    // The same, handing each file to take as soon as it is made, in the order
    // of the stored files, so that a run holds one file's bytes at a time.
    // The result's files stay empty; take is called only when every output
    // path is fine, and no more after an error. refusePaths, where given, is
    // asked first with every file that is to be made (without its bytes):
    // what it says stops the render before the first file is made.
    renderResult render(const QString &name, const placeholders::Values &values, const QDate &date,
        const std::function<QString()> &newGuid, const std::function<void(renderedFile &)> &take,
        const std::function<QStringList(const QList<renderedFile> &)> &refusePaths = nullptr) const;

    // A random GUID, 8-4-4-4-12 in lower case.
    static QString newGuid();

    struct File;

private:
    struct Planned;
    void computeDefaults(placeholders::Context *context) const;
    bool plan(placeholders::Renderer &renderer, QList<Planned> *planned, QStringList *errors) const;
    bool readAgain(const File &file, QByteArray *bytes, renderResult *result) const;
    void handOn(QByteArray *bytes) const;
    bool produce(const Planned &planned, placeholders::Renderer &renderer, renderedFile *output,
        renderResult *result) const;

    QString m_folder;
    templateManifest m_manifest;
    std::shared_ptr<const QList<File>> m_files;
    std::shared_ptr<placeholders::Names> m_names; // every file's names, resolved at load
    // Kept open: a file read again when rendered, or a partial, is read
    // through the checked folder's descriptors as at load.
    std::shared_ptr<const folderTree> m_tree;
    // The files' bytes as checked, for as many as the budget holds.
    std::shared_ptr<byteArena> m_kept;
};

#endif
