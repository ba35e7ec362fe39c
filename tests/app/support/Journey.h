// SPDX-License-Identifier: GPL-3.0-or-later
// The real window on its real services (system clock, Qt timers, the engine's
// player without a sound device), driven as a person would: key presses and mouse
// clicks on the widgets, menus through their shortcuts. Only the choosers are
// scripted (photo folder, export folder, music and logo files) and the file manager
// is never started. Photos and music are generated into a folder of its own, which
// also holds the settings, the autosave and the exports. Each step can be
// photographed, and the UI thread's stalls are counted step by step.
//
// Threads: the main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "app/kit/Settings.h"
#include "app/model/Clock.h"
#include "app/model/Desktop.h"
#include "app/model/EnginePlayer.h"
#include "app/model/TimerScheduler.h"
#include "app/ui/App.h"
#include "app/ui/WidgetDesktop.h"

class QWidget;

namespace velmora {
class AppModel;
class MainWindow;
} // namespace velmora

namespace velmora::test {

// The window's own desktop for questions and quitting; the choosers answer from queues
// and revealing or opening records what was asked.
class JourneyDesktop final : public Desktop {
  public:
    explicit JourneyDesktop(QString recentList);

    std::deque<QString> folders;     // chooseFolder, in order
    std::deque<QString> openChoices; // chooseFileToOpen, in order
    std::deque<QString> saveChoices; // chooseFileToSave, in order
    QStringList calls;               // "chooseFolder|<message>", ...
    QStringList revealed;

    SaveAnswer askSaveChanges(const QString& message, const QString& details) override;
    bool confirmReplace(const QString& message, const QString& details) override;
    std::optional<QString> chooseFileToSave(FileKind kind, const QString& proposedName) override;
    std::optional<QString> chooseFileToOpen(FileKind kind, const QString& message) override;
    std::optional<QString> chooseFolder(const QString& message, const QString& startFolder) override;
    // No colour is scripted: the chooser is cancelled.
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void addRecentDocument(const QString& path) override;
    void revealInFileViewer(const QString& path) override;
    void openExternally(const QUrl& url) override;
    void quit(int exitCode) override;

  private:
    WidgetDesktop m_widgets;
};

// Gaps in the UI thread's event loop, seen by a 4-ms timer: a tick that comes more
// than 16 ms after the one before is a stall. Counted per named step.
class StallMonitor final : public QObject {
    Q_OBJECT

  public:
    struct Figures {
        int stalls = 0;       // gaps over 16 ms
        double longestMs = 0; // the longest gap
        double elapsedMs = 0; // time spent in the step
    };

    StallMonitor();
    // Ends the step running now and starts counting for `name`.
    void begin(const QString& name);
    void end();
    const std::vector<std::pair<QString, Figures>>& steps() const { return m_steps; }

  private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_started = 0;
    std::optional<std::size_t> m_current;
    std::vector<std::pair<QString, Figures>> m_steps;
};

class Journey {
  public:
    // shots: where the screenshots go (made when missing); empty takes none.
    explicit Journey(QString shots = {});
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    QTemporaryDir root;
    QString photoFolder;  // the six generated photos
    QString musicPath;    // 12 s of generated music
    QString logoPath;     // a small PNG
    QString exportFolder; // where the export goes
    QString shotsFolder;
    std::vector<std::string> photoUrls; // in file-name order
    JourneyDesktop desktop{QString()};
    StallMonitor stalls;

    // Starts the program: a new App on the same settings, autosave and folders, its
    // window shown at 1480 x 900 and active. False when the window never got the keyboard.
    bool launch();
    // Ctrl+Q as the person presses it, then the event loop runs to its end as the
    // program's does (the model writes its autosave on the way out), and the App goes.
    // False when the window refused to close.
    bool quit();

    App& app() { return *m_app; }
    AppModel& model();
    MainWindow& window();
    EnginePlayer& player() { return *m_player; }

    // A key with modifiers, sent where the keyboard is (the focus widget, else the window).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A left click at a point of a widget (its centre when none).
    static void click(QWidget* widget, std::optional<QPoint> at = std::nullopt);
    // The screen where the window is (under Xvfb; the window alone otherwise), written as
    // shotsFolder/name.png; the image is returned either way.
    QImage shoot(const QString& name);

    // The visible widget of the program whose tooltip or accessible name is `name`.
    QWidget* findNamed(const QString& name) const;

  private:
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<SystemClock> m_clock;
    std::unique_ptr<TimerScheduler> m_scheduler;
    std::unique_ptr<EnginePlayer> m_player;
    std::unique_ptr<App> m_app;
};

// Peak signal-to-noise ratio in dB over the RGB channels of two images of one size;
// infinity for identical images, 0 for images of different sizes.
double rgbPsnr(const QImage& a, const QImage& b);
// The image under a 3×3 binomial blur, edges repeated: two renders of one picture at
// different sizes put one-pixel lines a fraction of a pixel apart, and this compares
// the picture rather than its sampling.
QImage softened(const QImage& image);

} // namespace velmora::test
