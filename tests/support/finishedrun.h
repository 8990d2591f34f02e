#ifndef FINISHEDRUN_H
#define FINISHEDRUN_H

#include <QByteArray>

class QProcess;

namespace wiztest {

// What a program run to its end left: its exit status (-1 when it crashed,
// was killed or did not end in time) and what it printed.
struct FinishedRun
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts process as it is set up and waits for its end; one that does not end
// within milliseconds is killed, so that no test hangs on it.
FinishedRun runToEnd(QProcess &process, int milliseconds = 30000);

} // namespace wiztest

#endif
