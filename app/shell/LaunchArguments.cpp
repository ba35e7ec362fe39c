// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/LaunchArguments.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

// Turns the process arguments into two autosave switches, ordered steps and stand-alone project
// paths, without checking that any path exists. parse() works in passes: it reads the switches
// from the whole list, removes the autosave flag, lifts out project files, then reads what remains
// two by two. That order matters, because a lone word left in front of a pair would shift the
// pairing after it.
const QString kFolder = QStringLiteral("--folder");
const QString kMusic = QStringLiteral("--music");
const QString kProject = QStringLiteral("--project");
const QString kAutoExport = QStringLiteral("--auto-export");
const QString kNoAutosave = QStringLiteral("--no-autosave");

} // namespace

bool LaunchArguments::isProjectFileName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Case counts: "Trip.VELMORA" is refused. The suffix has 8 characters, so the size test
    // refuses a file called just ".velmora".
    return name.endsWith(QLatin1String(".velmora")) && name.size() > 8;
}

bool LaunchArguments::hasAutoExport() const {
    return std::any_of(steps.begin(), steps.end(),
                       [](const Step& s) { return s.action == Action::autoExport; });
}

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments result;
    // A value that happens to equal a flag counts as that flag here too.
    const bool anyKnownFlag = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        return a == kFolder || a == kMusic || a == kProject || a == kAutoExport;
    });
    result.disableAutosave = arguments.contains(kAutoExport) || arguments.contains(kNoAutosave);
    result.restoreAutosave = !anyKnownFlag;

    QStringList rest = arguments;
    // Removed wherever it stands, since it takes no value: "--no-autosave --folder a" must still
    // pair "--folder" with "a".
    rest.removeAll(kNoAutosave);
    if (!rest.contains(kAutoExport)) {
        // A document stands on its own; a value flag's value is never one.
        QStringList kept;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString& argument = rest[i];
            if (argument == kFolder || argument == kMusic || argument == kProject) {
                kept << argument;
                // The value is copied unchecked and skipped, so the file in "--project
                // Trip.velmora" stays with its flag.
                if (i + 1 < rest.size()) kept << rest[++i];
            } else if (isProjectFileName(argument)) {
                result.handOvers << QDir::current().absoluteFilePath(argument);
            } else {
                kept << argument;
            }
        }
        rest = kept;
    }
    // A last word without a partner is dropped: "--folder a --music" gives one step.
    for (qsizetype i = 0; i + 1 < rest.size(); i += 2) {
        const QString& flag = rest[i];
        const QString& value = rest[i + 1];
        if (flag == kFolder)
            result.steps.push_back({Action::folder, value});
        else if (flag == kMusic)
            result.steps.push_back({Action::music, value});
        else if (flag == kProject)
            result.steps.push_back({Action::project, value});
        else if (flag == kAutoExport)
            result.steps.push_back({Action::autoExport, value});
        // Anything else is ignored together with the value after it.
    }
    return result;
}

} // namespace velmora
