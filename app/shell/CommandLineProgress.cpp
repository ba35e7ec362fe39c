// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CommandLineProgress.h"

#include <algorithm>
#include <cmath>

#include "app/model/AppModel.h"

namespace velmora {

using slideengine::RenderProgress;

namespace {

int percentOf(const RenderProgress& progress) {
    const double fraction = std::clamp(progress.fraction(), 0.0, 1.0);
    return static_cast<int>(std::floor(fraction * 100.0));
}

} // namespace

CommandLineProgress::CommandLineProgress(const AppModel& model, std::FILE* out, bool terminal)
    : m_model(model), m_out(out), m_terminal(terminal) {
    connect(&model, &AppModel::exportProgressChanged, this, &CommandLineProgress::progressChanged);
    connect(&model, &AppModel::exportPhaseChanged, this, &CommandLineProgress::phaseChanged);
    connect(&model, &AppModel::isExportingChanged, this, [this] {
        if (m_model.isExporting()) {
            m_tenth = 0;
        } else {
            exportEnded();
        }
    });
}

QString CommandLineProgress::clockText(double seconds) {
    const long long total =
        seconds > 0 && std::isfinite(seconds) ? static_cast<long long>(std::ceil(seconds)) : 0;
    const long long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    const auto two = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours > 0) return QStringLiteral("%1:%2:%3").arg(hours).arg(two(minutes), two(rest));
    return QStringLiteral("%1:%2").arg(minutes).arg(two(rest));
}

QString CommandLineProgress::line(const QString& phase, const std::optional<RenderProgress>& progress) {
    if (!progress || progress->phase != RenderProgress::Phase::video) return phase;
    QString text = phase + QStringLiteral(" %1%").arg(percentOf(*progress));
    const double fps = progress->framesPerSecond();
    if (fps > 0 && std::isfinite(fps)) {
        text += QStringLiteral(" · %1 khung hình/giây").arg(static_cast<long long>(std::lround(fps)));
        text += QStringLiteral(" · còn lại ") + clockText(progress->eta());
    }
    return text;
}

// Only video reports carry a progress record; the phase texts after them
// (adding the music, done) come as changes of the phase alone.
void CommandLineProgress::progressChanged() {
    const auto& progress = m_model.exportProgress();
    if (!m_model.isExporting() || !progress) return;
    if (!m_terminal) {
        const int tenth = percentOf(*progress) / 10;
        if (tenth <= m_tenth || tenth >= 10) return;
        m_tenth = tenth;
    }
    write(line(m_model.exportPhase(), progress));
}

void CommandLineProgress::phaseChanged() {
    if (!m_model.isExporting() || m_model.exportPhase().isEmpty()) return;
    // Before the first video report (the export's start) there are no figures
    // yet; a log gets the tenths only.
    if (!m_terminal && !m_model.exportProgress()) return;
    write(m_model.exportPhase());
}

void CommandLineProgress::write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (m_terminal) {
        // Back to the line's start, the new text, then erase what the longer old text left.
        std::fprintf(m_out, "\r%s\033[K", bytes.constData());
        m_lineOpen = true;
    } else {
        std::fprintf(m_out, "%s\n", bytes.constData());
    }
    std::fflush(m_out);
}

void CommandLineProgress::exportEnded() {
    if (m_lineOpen) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
        m_lineOpen = false;
    }
}

} // namespace velmora
