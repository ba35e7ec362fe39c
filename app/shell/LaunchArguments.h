// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line asks of a start-up. Reading it is kept apart from acting
// on it so that every rule of the pairing can be checked without a model.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace velmora {

struct LaunchArguments {
    enum class Action { folder, music, project, autoExport };
    struct Step {
        Action action;
        QString path; // as given; relative paths are taken from the working folder
        friend bool operator==(const Step&, const Step&) = default;
    };

    // "--auto-export" or "--no-autosave" anywhere: nothing is autosaved in this run.
    bool disableAutosave = false;
    // No known flag at all ("--no-autosave" alone still restores).
    bool restoreAutosave = false;
    // The flag pairs, in the order given; unknown pairs are dropped.
    std::vector<Step> steps;
    // Project files named on their own ("velmora Trip.velmora"), as absolute paths, in
    // the order given: documents handed over by the desktop. Taken out before pairing;
    // an unattended export takes none.
    QStringList handOvers;

    bool hasAutoExport() const;

    // arguments: the process arguments without the program path. Relative hand-overs
    // are taken from the working folder.
    static LaunchArguments parse(const QStringList& arguments);

    // A file name that a project document has: ending exactly in ".velmora".
    static bool isProjectFileName(const QString& path);
};

} // namespace velmora
