/*
 * Starts the set-up process and waits for it with a time limit, killing one that overruns and
 * otherwise collecting its status and output.
 */
#include "finishedrun.h"

#include <QProcess>

wiztest::FinishedRun wiztest::runToEnd(QProcess &process, int milliseconds)
{
    process.start();
    FinishedRun run;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        // Waits again so the killed process has ended; the result keeps status -1 and no output.
        process.waitForFinished();
        qWarning("%s did not finish in time", qPrintable(process.program()));
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
