#ifndef PRIVATEMODULE_H
#define PRIVATEMODULE_H

#include <QString>
#include <QStringList>

// Where the program's own modules are: beside the program (a build tree),
// then in ../lib/wiz beside it (an installed tree). Read from /proc/self/exe,
// so it needs no application object and may be asked from any thread.
namespace privateModule {

QStringList candidates(const QString &fileName);
// The first candidate that exists, or the last one.
QString path(const QString &fileName);
// A function of the module at path(fileName), which is checked and loaded as
// a template library is the first time and left loaded to the end, as
// handlers it leaves at exit need its code; null with *why where it is
// refused, does not load or lacks the function.
void *resolve(const QString &fileName, const char *symbol, QString *why = nullptr);

} // namespace privateModule

#endif
