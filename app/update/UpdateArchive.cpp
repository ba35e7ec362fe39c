// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/UpdateArchive.h"

#include <sys/stat.h>

#include "app/update/UpdateError.h"
#include "app/update/ZipDirectory.h"
#include "app/update/detail/Archive.h"

namespace velmora {

namespace {

// Reads an update zip twice: once in memory to judge it, once from disk to unpack it. Both passes
// get their libarchive reader from zipReader(), turn each header into an ArchiveEntry with
// viewOf(), and hand it to an ArchiveEntryCheck that gathers state over the whole archive, so
// add() runs per entry and finish() only after the last one. The in-memory pass also compares the
// raw zip directory with what libarchive reports. A refusal leaves as DamagedUpdate, carrying the
// text libarchive gives where it has one.
std::string errorOf(archive* handle) {
    const char* text = archive_error_string(handle);
    // Building a std::string from a null pointer is undefined, so a missing text gets a fixed one.
    return text ? text : "unknown libarchive error";
}

libarchive::Reader zipReader() {
    libarchive::Reader reader(archive_read_new());
    if (!reader) throw DamagedUpdate("archive_read_new failed");
    // The seekable reader trusts the central directory, as the stored-form check does.
    if (archive_read_support_format_zip_seekable(reader.get()) != ARCHIVE_OK)
        throw DamagedUpdate(errorOf(reader.get()));
    // Zip is the one format registered on this reader, so data in another format fails at opening
    // or at the first header instead of being unpacked.
    return reader;
}

ArchiveEntry viewOf(libarchive::EntryRef entry) {
    ArchiveEntry view;
    const char* name = archive_entry_pathname(entry);
    // The view owns copies of its strings, so the caller may rewrite the entry's paths afterwards.
    view.name = name ? name : "";
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        view.type = ArchiveEntry::Type::file;
        break;
    case AE_IFDIR:
        view.type = ArchiveEntry::Type::directory;
        break;
    case AE_IFLNK:
        view.type = ArchiveEntry::Type::symlink;
        break;
    default:
        view.type = ArchiveEntry::Type::other;
        break;
    }
    view.mode = static_cast<std::uint32_t>(archive_entry_perm(entry)) |
                (archive_entry_mode(entry) & (S_ISUID | S_ISGID));
    if (const char* target = archive_entry_symlink(entry)) view.symlinkTarget = target;
    if (const char* target = archive_entry_hardlink(entry)) view.hardlinkTarget = std::string(target);
    // The size stays unset when the header gives none, which keeps "unknown" apart from a real
    // size of 0.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0)
        view.declaredSize = static_cast<std::uint64_t>(archive_entry_size(entry));
    return view;
}

// Only what libarchive hides: bytes after a NUL, and FIFOs, which it reads as files.
void checkStoredDirectory(std::string_view archive, const ArchiveLimits& limits, std::uint64_t& count) {
    const auto directory = readZipDirectory(archive);
    if (!directory) throw DamagedUpdate("no readable zip directory");
    if (directory->size() > limits.maxEntries) throw DamagedUpdate("too many entries");
    for (const auto& stored : *directory) {
        if (stored.name.find('\0') != std::string::npos) throw DamagedUpdate("a name holds NUL");
        // An entry without a Unix mode has no type or set-id bits to test; its name has already
        // been looked at.
        if (!stored.unixMode) continue;
        const std::uint32_t type = *stored.unixMode & S_IFMT;
        // Octal 0100644 masks to 0100000, a regular file, and passes; 0010644 masks to 0010000, a
        // FIFO, and is refused. A type of 0 means the mode holds permission bits alone.
        if (type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK)
            throw DamagedUpdate(stored.name + " is neither file, folder nor link");
        if (*stored.unixMode & (S_ISUID | S_ISGID)) throw DamagedUpdate(stored.name + " has set-id bits");
    }
    count = directory->size();
}

} // namespace

void checkUpdateArchive(std::string_view archive, const ArchiveLimits& limits) {
    std::uint64_t storedCount = 0;
    checkStoredDirectory(archive, limits, storedCount);

    auto reader = zipReader();
    if (archive_read_open_memory(reader.get(), archive.data(), archive.size()) != ARCHIVE_OK)
        throw DamagedUpdate(errorOf(reader.get()));
    ArchiveEntryCheck check(limits);
    std::uint64_t count = 0;
    libarchive::EntryRef entry = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        check.add(viewOf(entry));
        ++count;
    }
    // The loop stops at the first status that is not ARCHIVE_OK, so a mere warning on a header
    // also refuses the archive.
    if (status != ARCHIVE_EOF) throw DamagedUpdate(errorOf(reader.get()));
    // If the directory lists 12 entries and libarchive yields 11, one of them went unchecked, so
    // the archive is refused.
    if (count != storedCount) throw DamagedUpdate("the zip directory and its entries disagree");
    check.finish();
}

void unpackUpdateArchive(const std::filesystem::path& zip, const std::filesystem::path& out,
                         const ArchiveLimits& limits) {
    std::error_code error;
    // A folder that already exists is no error here, but the parent must exist, since one level is
    // created.
    std::filesystem::create_directory(out, error);
    if (error) throw DamagedUpdate("cannot create " + out.string() + ": " + error.message());

    auto reader = zipReader();
    if (archive_read_open_filename(reader.get(), zip.c_str(), 64 * 1024) != ARCHIVE_OK)
        throw DamagedUpdate(errorOf(reader.get()));
    libarchive::Writer writer(archive_write_disk_new());
    if (!writer) throw DamagedUpdate("archive_write_disk_new failed");
    // Never ARCHIVE_EXTRACT_OWNER. Names are checked and prefixed with out, so the
    // absolute-path flag cannot be used; nothing is written through a link.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                          ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME);

    ArchiveEntryCheck check(limits);
    libarchive::EntryRef entry = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const ArchiveEntry view = viewOf(entry);
        const std::string name = check.add(view);
        // For an absolute right-hand side operator/ would drop out, so the join relies on the name
        // add() returned. With out "/tmp/u", "app/x" becomes "/tmp/u/app/x".
        archive_entry_set_pathname(entry, (out / name).c_str());
        // A hard link names another entry of the archive, so it needs the same prefix; otherwise
        // it would be looked up from the working folder. Symlink targets stay as stored.
        if (view.hardlinkTarget) archive_entry_set_hardlink(entry, (out / *view.hardlinkTarget).c_str());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            throw DamagedUpdate(errorOf(writer.get()));
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        int data;
        while ((data = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            // Counted before the write, so a block that makes the check throw never reaches the
            // disk.
            check.addData(size);
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                throw DamagedUpdate(errorOf(writer.get()));
        }
        if (data != ARCHIVE_EOF) throw DamagedUpdate(errorOf(reader.get()));
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            throw DamagedUpdate(errorOf(writer.get()));
    }
    if (status != ARCHIVE_EOF) throw DamagedUpdate(errorOf(reader.get()));
    check.finish();
    // Closing applies the folder permissions and times that libarchive holds back until the end,
    // so its failure counts as a failed unpack.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) throw DamagedUpdate(errorOf(writer.get()));
}

} // namespace velmora
