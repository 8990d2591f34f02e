/*
 * Encodes the plugin's icon pixmap as PNG into an in-memory buffer; it returns empty bytes when
 * the icon is null or when opening the buffer or saving fails.
 */
#include "pluginicon.h"

#include "zelk_wizard_plugin.h"

#include <QBuffer>
#include <QPixmap>

QByteArray pluginIcon::png(zelk_wizard_plugin *plugin)
{
    QByteArray png;
    QBuffer buffer(&png);
    const QPixmap icon = plugin->icon();
    if (icon.isNull() || !buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}
