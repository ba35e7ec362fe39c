// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every entry of an update archive must keep, applied to the entries as
// they come and, at the end, to where each symbolic link leads.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace velmora {

struct ArchiveLimits {
    std::uint64_t maxEntries = 100'000;
    std::uint64_t maxTotalBytes = std::uint64_t{1} << 30; // unpacked
};

struct ArchiveEntry {
    enum class Type { file, directory, symlink, other };
    std::string name; // as stored; a folder may end in "/"
    Type type = Type::file;
    std::uint32_t mode = 0; // permission bits, set-id bits included
    std::string symlinkTarget;
    std::optional<std::string> hardlinkTarget;
    std::optional<std::uint64_t> declaredSize;
};

// Throws DamagedUpdate on the first entry that breaks a rule:
// - a name that is empty, absolute, holds "..", "." or an empty part;
// - a type other than file, folder or link; set-user-id or set-group-id bits;
// - a name given twice, or lying under a file or a link;
// - a hard link to anything but an earlier file of the same bundle (top-level folder);
// - a symbolic link at the top level, absolute, or leading out of its bundle once
//   every link on its way is followed;
// - more entries or more unpacked bytes than the limits.
class ArchiveEntryCheck {
  public:
    explicit ArchiveEntryCheck(ArchiveLimits limits = {}) : m_limits(limits) {}

    // Returns the entry's name without a trailing "/".
    std::string add(const ArchiveEntry& entry);
    // Bytes actually unpacked for the entry added last.
    void addData(std::uint64_t bytes);
    // The link rules, once every entry is known.
    void finish() const;

  private:
    ArchiveLimits m_limits;
    std::uint64_t m_entries = 0;
    std::uint64_t m_declaredBytes = 0;
    std::uint64_t m_unpackedBytes = 0;
    std::map<std::string, ArchiveEntry::Type> m_types;
    std::set<std::string> m_impliedFolders;
    std::map<std::string, std::string> m_symlinks;
};

} // namespace velmora
