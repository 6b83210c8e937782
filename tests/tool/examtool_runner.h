#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace examview::testing {

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built examtool with `arguments` and waits for it.
inline ToolRun runExamtool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(EXAMTOOL_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace examview::testing
