#ifndef JSONTEXT_H
#define JSONTEXT_H

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>

namespace Json {
class Value;
}

// A JSON text read with the place of every value kept, so that a mistake in
// a member is told at its line and column, and a syntax mistake where it is.
class jsonText
{
public:
    // False with *error ("LINE:COLUMN: not valid JSON: ...") when text is not
    // one JSON value in UTF-8.
    bool read(const QByteArray &text, QString *error);

    const QJsonValue &root() const { return m_root; }

    // "LINE:COLUMN" of the value at path, written as the manifest's checks
    // write member paths ("options[1].kind", "translations.de.title"); for a
    // path that is absent, the place of the nearest value that holds it.
    QString position(const QString &path) const { return positionAt(offset(path)); }
    // The offset of that value in the text, to order mistakes by.
    qsizetype offset(const QString &path) const;
    QString positionAt(qsizetype offset) const;

private:
    void convert(const Json::Value &value, const QString &path, QJsonValue *out);

    QByteArray m_text;
    QJsonValue m_root;
    QHash<QString, qsizetype> m_offsets; // path -> the value's first byte
};

#endif
