// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/ArchiveEntryCheck.h"

#include <sys/stat.h>

#include <deque>
#include <vector>

#include "app/update/UpdateError.h"

namespace velmora {

namespace {

// Checks archive entries one at a time and, at the end, the symbolic links as a set. add() splits
// a name, tests it against what earlier entries left in m_types and m_impliedFolders, then records
// it; addData() counts the bytes really unpacked; finish() walks each link through m_symlinks.
// finish() belongs after the last add(), since a link may pass through another link that is listed
// later. A throw leaves counters and maps partly updated, so an object that has thrown is not to
// be used again.
constexpr int kMaxLinkHops = 40;

// Keeps empty parts, which nameParts relies on to refuse them: "a//b" gives "a", "", "b". The <=
// in the loop makes "a/" end with an empty part too.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += '/';
        text += parts[i];
    }
    return text;
}

// The parts of a stored name, or a refusal.
std::vector<std::string> nameParts(std::string name, const char* what) {
    if (name.empty()) throw DamagedUpdate(std::string("empty ") + what);
    if (name.find('\0') != std::string::npos) throw DamagedUpdate(std::string(what) + " holds NUL");
    if (name.front() == '/') throw DamagedUpdate(std::string("absolute ") + what + " " + name);
    // Drops one slash only: "a/" becomes "a", while "a//" keeps an empty part and is refused.
    if (name.back() == '/') name.pop_back();
    auto parts = split(name);
    for (const auto& part : parts)
        if (part.empty() || part == "." || part == "..")
            throw DamagedUpdate(std::string(what) + " " + name + " has a part \"" + part + "\"");
    return parts;
}

} // namespace

std::string ArchiveEntryCheck::add(const ArchiveEntry& entry) {
    if (++m_entries > m_limits.maxEntries) throw DamagedUpdate("too many entries");
    const auto parts = nameParts(entry.name, "name");
    const std::string key = join(parts, parts.size());
    if (entry.type == ArchiveEntry::Type::other)
        throw DamagedUpdate(key + " is neither file, folder nor link");
    if (entry.mode & (S_ISUID | S_ISGID)) throw DamagedUpdate(key + " has set-id bits");
    if (m_types.count(key)) throw DamagedUpdate(key + " appears twice");
    // For "a/b/c" this looks at "a", then "a/b". A folder the archive has not listed is accepted
    // but remembered, so that no later file or link can take its name.
    for (std::size_t n = 1; n < parts.size(); ++n) {
        const std::string folder = join(parts, n);
        const auto found = m_types.find(folder);
        if (found != m_types.end() && found->second != ArchiveEntry::Type::directory)
            throw DamagedUpdate(key + " lies under a file or a link");
        m_impliedFolders.insert(folder);
    }
    // The reverse order: "a/b" came first and now "a" arrives as a file or link. A folder entry
    // for "a" may still follow.
    if (entry.type != ArchiveEntry::Type::directory && m_impliedFolders.count(key))
        throw DamagedUpdate(key + " is a folder of earlier entries");

    if (entry.hardlinkTarget) {
        const auto target = nameParts(*entry.hardlinkTarget, "hard link target");
        // The entry itself is recorded only at the end of add(), so a hard link to its own name or
        // to a later entry finds nothing and is refused.
        const auto found = m_types.find(join(target, target.size()));
        if (target.front() != parts.front() || found == m_types.end() ||
            found->second != ArchiveEntry::Type::file)
            throw DamagedUpdate(key + " is a hard link out of its bundle or to no file");
    }
    if (entry.type == ArchiveEntry::Type::symlink) {
        if (parts.size() == 1) throw DamagedUpdate(key + " is a link at the top");
        if (entry.symlinkTarget.empty() || entry.symlinkTarget.front() == '/')
            throw DamagedUpdate(key + " links to an absolute or empty path");
        m_symlinks[key] = entry.symlinkTarget;
    }
    if (entry.declaredSize) {
        m_declaredBytes += *entry.declaredSize;
        // The single size is tested as well because the unsigned sum can wrap: a size near 2^64
        // could bring the total back under the limit.
        if (*entry.declaredSize > m_limits.maxTotalBytes || m_declaredBytes > m_limits.maxTotalBytes)
            throw DamagedUpdate("more than the unpacked size limit");
    }
    m_types[key] = entry.type;
    return key;
}

void ArchiveEntryCheck::addData(std::uint64_t bytes) {
    m_unpackedBytes += bytes;
    if (bytes > m_limits.maxTotalBytes || m_unpackedBytes > m_limits.maxTotalBytes)
        throw DamagedUpdate("more than the unpacked size limit");
}

void ArchiveEntryCheck::finish() const {
    for (const auto& [link, target] : m_symlinks) {
        // Walk from the link's folder, following every link met on the way as the
        // system will; the walk may never climb above the bundle's own folder.
        auto at = split(link);
        at.pop_back();
        std::deque<std::string> pending;
        for (auto& part : split(target))
            pending.push_back(std::move(part));
        int hops = 0;
        while (!pending.empty()) {
            const std::string part = std::move(pending.front());
            pending.pop_front();
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                // at[0] is the bundle's folder and must stay. For "b/lib/x" linking to "../../c",
                // the first ".." leaves "b" and the second throws.
                if (at.size() <= 1) throw DamagedUpdate(link + " leads out of its bundle");
                at.pop_back();
                continue;
            }
            at.push_back(part);
            const auto next = m_symlinks.find(join(at, at.size()));
            // A part that is no link is kept as a plain name, whether or not the archive holds it.
            if (next == m_symlinks.end()) continue;
            if (++hops > kMaxLinkHops) throw DamagedUpdate(link + " is a loop of links");
            // A link's target counts from the folder holding the link, so the link's name goes and
            // the target's parts are put before the rest. With "b/cur" linking to "v1", "cur/lib"
            // walked from "b" becomes "v1/lib".
            at.pop_back();
            const auto more = split(next->second);
            pending.insert(pending.begin(), more.begin(), more.end());
        }
    }
}

} // namespace velmora
