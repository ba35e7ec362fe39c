// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/RelaunchCommand.h"

#include <QFile>
#include <QProcess>

#include "app/update/UpdateError.h"

namespace velmora {

// Starts a detached shell that outlives this process and opens the program once waitFor is gone.
// The arguments after the script become $0, $1 and $2. kill -0 sends no signal and only tests the
// process, and exec keeps the process id, so the returned one stays valid for the new program.
qint64 startRelaunchCommand(qint64 waitFor, const std::filesystem::path& executable) {
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments({QStringLiteral("-c"),
                        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec \"$2\""),
                        QStringLiteral("sh"), QString::number(waitFor),
                        QFile::decodeName(executable.c_str())});
    // Nothing of the old bundle's folder is kept open or current.
    shell.setWorkingDirectory(QStringLiteral("/"));
    shell.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!shell.startDetached(&pid))
        throw UpdateError("Không mở lại được app: " + shell.errorString().toStdString());
    return pid;
}

} // namespace velmora
