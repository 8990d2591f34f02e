#ifndef PLUGINICON_H
#define PLUGINICON_H

#include <QByteArray>

class zelk_wizard_plugin;

// A template library's picture as PNG bytes, for its listing record; empty
// where it has none. Needs a QGuiApplication.
namespace pluginIcon {

QByteArray png(zelk_wizard_plugin *plugin);

} // namespace pluginIcon

#endif
