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

    bool hasAutoExport() const;

    // arguments: the process arguments without the program path.
    static LaunchArguments parse(const QStringList& arguments);
};

} // namespace velmora
