// SPDX-License-Identifier: GPL-3.0-or-later
// Launch to first paint: the application object with its real services is made,
// the window is shown, the last session's autosave is restored at that first show,
// and the clock stops once the window's first frame has been painted. Measured with
// an autosave of 100 and of 500 slides (real JPEG files), as multiples of the same
// launch with no autosave at all. Qt's own start (QApplication, the theme) happens
// once per process and is printed on its own. Without a display it runs offscreen;
// under Xvfb (`xvfb-run`) the frame goes through a real X server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/ApplicationIdentity.h"
#include "app/model/AutosaveRecord.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/LaunchArguments.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/App.h"
#include "app/ui/MainWindow.h"
#include "app/ui/VietnameseQtTexts.h"
#include "bench/RatioReporter.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"

using namespace velmora;

namespace {

QTemporaryDir* g_root = nullptr;
// Autosave bytes by slide count; 0 means no autosave file.
std::map<int, QByteArray> g_autosaves;

QString rootPath(const QString& name) {
    return g_root->filePath(name);
}

// A 1200x800 JPEG that differs from its neighbours, as a camera folder would.
std::string writePhoto(const QString& path, int seed) {
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 160, 200));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 11 + i * 29) % 360, 200, 120 + (i * 10) % 120));
        painter.drawEllipse(QPoint((seed * 53 + i * 97) % 1200, (seed * 31 + i * 61) % 800), 60 + i * 9, 40 + i * 7);
    }
    painter.end();
    if (!image.save(path, "JPEG", 88)) {
        std::fprintf(stderr, "launch_bench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return slideengine::fileUrlFromPath(path.toStdString());
}

// The autosave a session with `slides` photos on the timeline leaves behind.
QByteArray autosaveOf(const std::vector<std::string>& urls, int slides) {
    std::vector<slideengine::ImageInfo> infos;
    for (int i = 0; i < slides; ++i) {
        const auto info = slideengine::ImageLoader::info(urls[static_cast<std::size_t>(i)]);
        if (!info) {
            std::fprintf(stderr, "launch_bench: cannot read photo %d\n", i);
            std::exit(1);
        }
        infos.push_back(*info);
    }
    HeadlessDesktop desktop;
    SystemClock clock;
    TimerScheduler scheduler;
    NoPreviewPlayer player;
    AppModel writer(ModelEnvironment{desktop, clock, scheduler, player});
    writer.setAutosaveEnabled(false);
    writer.insert(infos);
    const AutosaveRecord record{VelmoraDocument{1, "Velmora", writer.editState(), std::nullopt}, std::nullopt,
                                std::nullopt};
    return record.encode();
}

void placeAutosave(int slides) {
    const QString path = AppModel::autosavePath();
    QFile::remove(path);
    const QByteArray& bytes = g_autosaves.at(slides);
    if (bytes.isEmpty()) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "launch_bench: cannot write the autosave\n");
        std::exit(1);
    }
}

// Sees the window's first paint event; the frame is complete when the event that
// carried it has been handled, that is when processEvents returns.
class FirstPaint final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void BM_LaunchToFirstPaint(benchmark::State& state) {
    const int slides = static_cast<int>(state.range(0));
    std::size_t restored = 0;
    for (auto _ : state) {
        placeAutosave(slides);
        // Drain what the previous launch left (deferred deletions, late timers).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        auto app = std::make_unique<App>(LaunchArguments::parse({}));
        FirstPaint first;
        app->window().installEventFilter(&first);
        app->window().show();
        while (!first.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);

        restored = app->model().items().size();
        app->window().removeEventFilter(&first);
        app.reset();
    }
    if (restored != static_cast<std::size_t>(slides)) state.SkipWithError("the autosave was not restored in full");
    state.counters["slides"] = static_cast<double>(restored);
}

BENCHMARK(BM_LaunchToFirstPaint)
    ->Arg(0)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The offscreen platform warns at every show that it cannot pass size hints on.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietHandler);
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    g_root = &root;
    // The autosave, the settings and the recently used list stay in this folder.
    for (const char* folder : {"data", "config", "run", "photos"})
        QDir().mkpath(rootPath(QString::fromLatin1(folder)));
    QFile::setPermissions(rootPath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DATA_HOME", rootPath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", rootPath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", rootPath(QStringLiteral("run")).toUtf8());
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QElapsedTimer qtStart;
    qtStart.start();
    QApplication application(argc, argv);
    setApplicationIdentity();
    Theme::applyTo(application);
    VietnameseQtTexts texts;
    QApplication::installTranslator(&texts);
    const double qtStartMs = static_cast<double>(qtStart.nsecsElapsed()) / 1e6;

    std::vector<std::string> urls;
    for (int i = 0; i < 500; ++i)
        urls.push_back(writePhoto(rootPath(QStringLiteral("photos/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), i));
    g_autosaves[0] = QByteArray();
    g_autosaves[100] = autosaveOf(urls, 100);
    g_autosaves[500] = autosaveOf(urls, 500);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_LaunchToFirstPaint/0",
                           "the launch with no autosave");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nQApplication and the theme, once per process: %.1f ms (not in the figures above)\n",
                qtStartMs);
    std::printf("Autosave sizes: 100 slides %lld bytes, 500 slides %lld bytes\n",
                static_cast<long long>(g_autosaves[100].size()), static_cast<long long>(g_autosaves[500].size()));
    return 0;
}
