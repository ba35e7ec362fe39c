// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/update/support/BundleFiles.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/update/BuildInfo.h"
#include "tests/app/update/support/Publisher.h"
#include "tests/support/TempDir.h"

namespace velmora::test {

namespace {

// The values are joined into the JSON without escaping, so neither may contain a quote or a
// backslash.
std::string manifest(const std::string& identifier, const std::string& version) {
    return "{\"identifier\": \"" + identifier + "\", \"version\": \"" + version + "\"}\n";
}

} // namespace

// On Linux this path leads to the running program, so the test has a genuine executable for this
// machine without shipping one.
std::string testExecutable() {
    return readFile("/proc/self/exe");
}

// The first 4096 bytes keep the file header and keep bundles small, but the result is not a
// complete program.
std::string testExecutableHead() {
    return testExecutable().substr(0, 4096);
}

// Puts on disk the same files that bundleItems() packs, so an installed version and an update
// differ only in what the caller varies.
void writeInstalledBundle(const std::filesystem::path& folder, const std::string& version) {
    writeFile(folder / "bundle.json", manifest(buildinfo::bundleIdentifier(), version));
    writeFile(folder / "bin" / "velmora", testExecutableHead());
    std::filesystem::permissions(folder / "bin" / "velmora", std::filesystem::perms(0755));
    writeFile(folder / "share" / "velmora" / "notes.txt", "bản " + version + "\n");
}

// Folders come before their contents and end in a slash, as zip archives mark them. The executable
// and the identifier are parameters, so a test can pack a bundle that does not match the installed
// one.
std::vector<ZipItem> bundleItems(const std::string& top, const std::string& version,
                                 const std::string& executable, const std::string& identifier) {
    return {zipFolder(top + "/"),
            zipFile(top + "/bundle.json", manifest(identifier, version)),
            zipFolder(top + "/bin/"),
            zipFile(top + "/bin/velmora", executable, 0755),
            zipFolder(top + "/share/"),
            zipFolder(top + "/share/velmora/"),
            zipFile(top + "/share/velmora/notes.txt", "bản " + version + "\n")};
}

std::vector<ZipItem> bundleItems(const std::string& top, const std::string& version) {
    return bundleItems(top, version, testExecutableHead(), buildinfo::bundleIdentifier());
}

// Turns a folder tree into text, so two states can be compared as strings. Timestamps are left
// out. Permissions are printed in decimal: 0755 reads 493.
std::string treeSnapshot(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto relative = entry.path().lexically_relative(folder).string();
        // Describes a link itself and not its target, so links are recorded as links and a
        // dangling one does no harm.
        const auto status = entry.symlink_status();
        std::string line = relative + " " + std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<unsigned>(status.permissions()));
        if (status.type() == std::filesystem::file_type::regular)
            line += " " + sha256Hex(readFile(entry.path()));
        if (status.type() == std::filesystem::file_type::symlink)
            line += " -> " + std::filesystem::read_symlink(entry.path()).string();
        lines.push_back(line);
    }
    // Directory iteration has no defined order, so without sorting two equal trees could give
    // different texts.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Lists the direct children only, sorted for the same reason as above.
std::vector<std::string> entryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace velmora::test
