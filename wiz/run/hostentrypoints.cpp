#include "hostentrypoints.h"

#include "filesink.h"
#include "guidsource.h"

// The host's side of the bridge: the sink of the run that takes files now,
// which the support library of a template reaches through the entry
// points (exported by hostentrypoints.list).

namespace {

fileSink *current = nullptr;

} // namespace

int zelk_wizard_host_write(const QString *path, const QByteArray *bytes, QString *reason)
{
    if (!current || !path || !bytes || !reason)
        return -1;
    return current->offerComposed(*path, *bytes, reason);
}

void zelk_wizard_host_note(const QString *text)
{
    if (current && text)
        current->note(*text);
}

int zelk_wizard_host_guid(QString *guid)
{
    guidSource *source = guidSource::active();
    if (!source || !guid)
        return 0;
    *guid = source->next();
    return 1;
}

fileSink::activation::activation(fileSink *sink)
{
    current = sink;
}

fileSink::activation::~activation()
{
    end();
}

void fileSink::activation::end()
{
    current = nullptr;
}

fileSink *fileSink::active()
{
    return current;
}
