// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/Journey.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "app/model/AppModel.h"
#include "app/shell/LaunchArguments.h"
#include "app/ui/ContentView.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ViewerPanel.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

namespace velmora::test {

namespace {

// Runs the real application window for end-to-end tests and measures how it behaves. The Journey
// constructor prepares a private folder with settings paths and media; launch then builds the
// services and the App on it, and quit takes them down again, so a second launch finds the same
// folder. In between, press and click send input, JourneyDesktop answers the choosers from queues,
// and StallMonitor times the steps that begin and end mark out. Calls that reach the model or the
// window need a launched App. shoot takes pictures, which softened and rgbPsnr prepare and
// compare.
constexpr qint64 kStallNs = 16'000'000;

std::string urlOf(const QString& path) {
    return slideengine::fileUrlFromPath(path.toStdString());
}

} // namespace

JourneyDesktop::JourneyDesktop(QString recentList) : m_widgets(std::move(recentList)) {}

SaveAnswer JourneyDesktop::askSaveChanges(const QString& message, const QString& details) {
    // Logged before the question is passed on, so the entry is already there while the answer is
    // pending.
    calls << QStringLiteral("askSaveChanges|") + message;
    return m_widgets.askSaveChanges(message, details);
}

bool JourneyDesktop::confirmReplace(const QString& message, const QString& details) {
    calls << QStringLiteral("confirmReplace|") + message;
    return m_widgets.confirmReplace(message, details);
}

std::optional<QString> JourneyDesktop::chooseFileToSave(FileKind, const QString& proposedName) {
    calls << QStringLiteral("chooseFileToSave|") + proposedName;
    // An empty queue acts as a cancelled chooser, so a test has to queue one path for each chooser
    // it expects to accept.
    if (saveChoices.empty()) return std::nullopt;
    QString next = saveChoices.front();
    saveChoices.pop_front();
    return next;
}

std::optional<QString> JourneyDesktop::chooseFileToOpen(FileKind, const QString& message) {
    calls << QStringLiteral("chooseFileToOpen|") + message;
    if (openChoices.empty()) return std::nullopt;
    QString next = openChoices.front();
    openChoices.pop_front();
    return next;
}

std::optional<QString> JourneyDesktop::chooseFolder(const QString& message, const QString&) {
    calls << QStringLiteral("chooseFolder|") + message;
    if (folders.empty()) return std::nullopt;
    QString next = folders.front();
    folders.pop_front();
    return next;
}

std::optional<QColor> JourneyDesktop::chooseColor(const QColor&) {
    calls << QStringLiteral("chooseColor");
    return std::nullopt;
}

void JourneyDesktop::addRecentDocument(const QString& path) {
    calls << QStringLiteral("addRecentDocument|") + path;
}

void JourneyDesktop::revealInFileViewer(const QString& path) {
    revealed << path;
}

void JourneyDesktop::openExternally(const QUrl& url) {
    calls << QStringLiteral("openExternally|") + url.toString();
}

void JourneyDesktop::quit(int exitCode) {
    m_widgets.quit(exitCode);
}

StallMonitor::StallMonitor() {
    // A coarse timer may shift its ticks to save wake-ups, which would blur gaps measured against
    // a 4 ms interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(4);
    connect(&m_timer, &QTimer::timeout, this, &StallMonitor::tick);
    m_clock.start();
}

void StallMonitor::begin(const QString& name) {
    end();
    m_steps.push_back({name, {}});
    // An index rather than a pointer, because a later push_back may move the elements.
    m_current = m_steps.size() - 1;
    // Both marks restart here, so idle time between two steps is not taken for a gap in the new
    // one.
    m_started = m_last = m_clock.nsecsElapsed();
    m_timer.start();
}

void StallMonitor::end() {
    if (!m_current) return;
    // Counts the stretch since the last timeout, so a block that lasts right up to the end of the
    // step is still seen. It must run before m_current is reset, as tick records nothing without a
    // current step.
    tick();
    m_steps[*m_current].second.elapsedMs = static_cast<double>(m_clock.nsecsElapsed() - m_started) / 1e6;
    m_current.reset();
    m_timer.stop();
}

void StallMonitor::tick() {
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 gap = now - m_last;
    m_last = now;
    if (!m_current) return;
    Figures& figures = m_steps[*m_current].second;
    figures.longestMs = std::max(figures.longestMs, static_cast<double>(gap) / 1e6);
    // One long gap is one stall whatever its length: a 50 ms block adds 1 to stalls and makes
    // longestMs at least 50, while a gap of exactly 16 ms adds none.
    if (gap > kStallNs) ++figures.stalls;
}

Journey::Journey(QString shots) : shotsFolder(std::move(shots)) {
    // Settings, the autosave and the recently used list stay inside this folder.
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    photoFolder = root.filePath(QStringLiteral("Ảnh chuyến đi"));
    musicPath = root.filePath(QStringLiteral("nhạc.wav"));
    logoPath = root.filePath(QStringLiteral("logo.png"));
    exportFolder = root.filePath(QStringLiteral("Video"));
    QDir().mkpath(exportFolder);
    if (!shotsFolder.isEmpty()) QDir().mkpath(shotsFolder);
    photoUrls = slideengine::TestAssetGenerator::generateImages(urlOf(photoFolder));
    slideengine::TestAssetGenerator::generateMusic(urlOf(musicPath), 12);
    // An opaque red square on transparency.
    QImage logo(200, 200, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so drawing is finished
    // before the image is saved.
    QPainter(&logo).fillRect(QRect(40, 40, 120, 120), QColor(230, 20, 20));
    logo.save(logoPath);
}

Journey::~Journey() {
    // The App was built on a reference to the player, so it goes first. After quit both pointers
    // are already empty and these lines do nothing.
    m_app.reset();
    m_player.reset();
}

AppModel& Journey::model() {
    return m_app->model();
}

MainWindow& Journey::window() {
    return m_app->window();
}

// The services are made before the App because it receives references to them. For the same reason
// quit has to come before another launch: assigning a new player destroys the old one, which an
// App still alive would be using.
bool Journey::launch() {
    m_settings = std::make_unique<Settings>(root.filePath(QStringLiteral("config/Velmora/Velmora.conf")));
    m_clock = std::make_unique<SystemClock>();
    m_scheduler = std::make_unique<TimerScheduler>();
    // No sound device: the player runs silent on its own clock, as on a build machine.
    m_player = std::make_unique<EnginePlayer>(std::shared_ptr<slideengine::AudioOutput>());
    m_app = std::make_unique<App>(ModelEnvironment{desktop, *m_clock, *m_scheduler, *m_player}, *m_settings,
                                  LaunchArguments::parse({}));
    QObject::connect(m_player.get(), &EnginePlayer::frameShown, window().content().viewer()->playerView(),
                     &PlayerView::showFrame);
    window().move(0, 0);
    window().resize(1480, 900);
    window().show();
    window().activateWindow();
    return QTest::qWaitForWindowActive(&window());
}

bool Journey::quit() {
    bool pressed = false;
    // The zero delay puts the key press inside the event loop started below, so the quit it
    // triggers has a running loop to end.
    QTimer::singleShot(0, m_app.get(), [this, &pressed] {
        press(Qt::Key_Q, Qt::ControlModifier);
        pressed = true;
    });
    // A window that refuses to close would leave the loop running.
    QTimer guard;
    guard.setSingleShot(true);
    // After 30 s the loop ends with code 1, which makes the result false instead of hanging the
    // test.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(30'000);
    const int code = QApplication::exec();
    // Read before the App is reset, because window() goes through it.
    const bool closed = pressed && code == 0 && !window().isVisible();
    // Reverse order of creation, so nothing outlives a service it refers to.
    m_app.reset();
    m_player.reset();
    m_scheduler.reset();
    m_clock.reset();
    m_settings.reset();
    return closed;
}

void Journey::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // An open dialog without a focus widget still gets the key ahead of the main window.
    if (!target) target = QApplication::activeWindow();
    if (!target) target = &window();
    QTest::keyClick(target, key, modifiers);
}

void Journey::click(QWidget* widget, std::optional<QPoint> at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.value_or(widget->rect().center()));
}

QImage Journey::shoot(const QString& name) {
    // Painting and the X server's copy lag behind the last change by an event-loop turn or two.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) QTest::qWaitForWindowExposed(top);
    QTest::qWait(150);
    QImage image;
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // The screen under the window, so its sheets and menus are in the picture too.
        const QRect frame = window().frameGeometry();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            image = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    }
    // Covers other platforms as well as a screen grab that came back empty; sheets in windows of
    // their own are then missing from the picture.
    if (image.isNull()) image = window().grab().toImage();
    // Opaque and at zlib's strongest: the pictures are kept in the repository.
    image = image.convertToFormat(QImage::Format_RGB888);
    if (!shotsFolder.isEmpty())
        image.save(QDir(shotsFolder).filePath(name + QStringLiteral(".png")), "PNG", 0);
    return image;
}

QWidget* Journey::findNamed(const QString& name) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // Hidden widgets are skipped, so a control on a page not shown counts as absent. When
            // several match, the first one found is returned.
            if (widget->isVisible() && (widget->toolTip() == name || widget->accessibleName() == name))
                return widget;
        }
    }
    return nullptr;
}

double rgbPsnr(const QImage& a, const QImage& b) {
    // Equal sizes and a valid first image imply a valid second one, so two null images give 0
    // rather than infinity.
    if (a.size() != b.size() || a.isNull()) return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Fetched row by row because QImage pads its scan lines, so the pixels are not one
        // unbroken run of bytes.
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i) {
            const double d = double(p[i]) - double(q[i]);
            sum += d * d;
        }
    }
    const double mse = sum / (double(x.width()) * x.height() * 3);
    if (mse == 0) return std::numeric_limits<double>::infinity();
    // If every channel is off by 1, the mean square error is 1 and the result about 48.1 dB; if
    // every channel is off by 255 it is 0 dB.
    return 10 * std::log10(255.0 * 255.0 / mse);
}

QImage softened(const QImage& image) {
    const QImage in = image.convertToFormat(QImage::Format_RGB888);
    // A separate target, so each pixel is computed from unblurred neighbours.
    QImage out(in.size(), QImage::Format_RGB888);
    const int w = in.width();
    const int h = in.height();
    for (int y = 0; y < h; ++y) {
        // Row numbers are clamped to the image: for y = 0 the first two pointers are the same row,
        // and a one-row image uses that row three times.
        const uchar* rows[3] = {in.constScanLine(std::max(y - 1, 0)), in.constScanLine(y),
                                in.constScanLine(std::min(y + 1, h - 1))};
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int left = std::max(x - 1, 0) * 3;
            const int right = std::min(x + 1, w - 1) * 3;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int r = 0; r < 3; ++r) {
                    const int weight = r == 1 ? 2 : 1;
                    sum += weight * (rows[r][left + c] + 2 * rows[r][x * 3 + c] + rows[r][right + c]);
                }
                // The weights add up to 16, and adding 8 rounds to nearest. A lone 255 on black
                // becomes (4 * 255 + 8) / 16 = 64, with 32 beside it and 16 at the corners. The
                // largest sum, 16 * 255, gives 255, so the cast cannot overflow.
                o[x * 3 + c] = uchar((sum + 8) / 16);
            }
        }
    }
    return out;
}

} // namespace velmora::test
