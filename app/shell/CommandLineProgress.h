// SPDX-License-Identifier: GPL-3.0-or-later
// The running export's progress on the command line (standard error), bound to
// the model's export signals. On a terminal one line is rewritten in place at
// every report: the phase text, the percentage, the frames per second and the
// time left. Elsewhere (a log file, a pipe) a line of its own is written when
// the video reaches a new tenth (10 % to 90 %), when the music is added and
// when the export is done: at most eleven lines, so logs stay short.
#pragma once

#include <cstdio>
#include <optional>

#include <QObject>
#include <QString>

#include "engine/render/RenderProgress.h"

namespace velmora {

class AppModel;

class CommandLineProgress : public QObject {
    Q_OBJECT

  public:
    // out must outlive this object; terminal: out is a terminal (isatty).
    CommandLineProgress(const AppModel& model, std::FILE* out, bool terminal);

    // One line of progress, e.g. "Đang dựng video… 42% · 87 khung hình/giây · còn lại 0:35".
    static QString line(const QString& phase, const std::optional<slideengine::RenderProgress>& progress);
    // Seconds as m:ss, or h:mm:ss from an hour on; rounded up, so 0:00 only at the end.
    static QString clockText(double seconds);

  private:
    void progressChanged();
    void phaseChanged();
    void exportEnded();
    void write(const QString& text);

    const AppModel& m_model;
    std::FILE* m_out;
    bool m_terminal;
    bool m_lineOpen = false; // a terminal line waits for its line feed
    int m_tenth = 0;         // the video's last tenth written to a non-terminal
};

} // namespace velmora
