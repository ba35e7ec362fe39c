// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestAssets.h"

#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace velmora::test {

namespace fs = std::filesystem;
using slideengine::TestAssetGenerator;

namespace {

// Serialises generation between the test processes of one build.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& lockFile)
        : m_fd(::open(lockFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
        if (m_fd < 0) throw std::system_error(errno, std::generic_category(), "opening " + lockFile.string());
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "locking " + lockFile.string());
        }
    }
    ~FolderLock() { ::close(m_fd); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int m_fd;
};

struct Cache {
    fs::path root;      // holds the lock and one folder per build
    fs::path folder;    // this build's assets
    std::string prefix; // of the folders of every build of this program; empty when not shared
};

// One folder per build of the test program, named after the program file's
// identity, beside the program; a relinked program gets fresh assets and the
// folders of older builds are removed. Without a writable build folder the
// assets go to a temporary folder of this process.
const Cache& cache() {
    static const Cache instance = [] {
        std::error_code error;
        fs::path program = fs::read_symlink("/proc/self/exe", error);
        struct stat status {};
        if (!error && ::stat(program.c_str(), &status) == 0) {
            fs::path root = program.parent_path() / "test-assets";
            fs::create_directories(root, error);
            if (!error && ::access(root.c_str(), W_OK) == 0) {
                std::string key = program.filename().string() + "-" + std::to_string(status.st_ino) + "-" +
                                  std::to_string(status.st_size) + "-" +
                                  std::to_string(status.st_mtim.tv_sec) + "." +
                                  std::to_string(status.st_mtim.tv_nsec);
                return Cache{root, root / key, program.filename().string() + "-"};
            }
        }
        static TempDir own("velmora-test-assets");
        return Cache{own.path(), own.path() / "assets", ""};
    }();
    return instance;
}

// Runs make(temporary) unless target exists, then moves the result into place,
// so no process ever sees a half-made file or folder.
template <typename Make> void makeOnce(const fs::path& target, Make make) {
    const Cache& c = cache();
    FolderLock lock(c.root / ".lock");
    if (fs::exists(target)) return;
    if (!c.prefix.empty() && !fs::exists(c.folder)) {
        // First use by this build: the folders of older builds go.
        for (const fs::directory_entry& entry : fs::directory_iterator(c.root)) {
            if (entry.path().filename().string().rfind(c.prefix, 0) == 0) fs::remove_all(entry.path());
        }
    }
    fs::create_directories(c.folder);
    fs::path temporary = target;
    temporary += ".partial-" + std::to_string(::getpid());
    fs::remove_all(temporary);
    make(temporary);
    fs::rename(temporary, target);
}

} // namespace

const TestPhotos& testPhotos() {
    static std::once_flag once;
    static TestPhotos photos;
    std::call_once(once, [] {
        const fs::path folder = cache().folder / "photos";
        makeOnce(folder, [](const fs::path& temporary) {
            TestAssetGenerator::generateImages(slideengine::fileUrlFromPath(temporary));
        });
        photos.folder = folder;
        for (const TestAssetGenerator::Spec& spec : TestAssetGenerator::specs()) {
            photos.paths.push_back(folder / spec.file);
            photos.urls.push_back(slideengine::fileUrlFromPath(folder / spec.file));
        }
    });
    return photos;
}

fs::path testMusic(double seconds) {
    static std::mutex mutex;
    static std::map<long long, fs::path> made;
    // Lengths that give the same number of frames give the same file.
    const long long frames = static_cast<long long>(std::floor(seconds * 44100));
    if (frames < 0) throw std::invalid_argument("negative music length");
    std::lock_guard<std::mutex> guard(mutex);
    auto found = made.find(frames);
    if (found != made.end()) return found->second;
    const fs::path file = cache().folder / ("music-" + std::to_string(frames) + ".wav");
    makeOnce(file, [seconds](const fs::path& temporary) {
        TestAssetGenerator::generateMusic(slideengine::fileUrlFromPath(temporary), seconds);
    });
    made.emplace(frames, file);
    return file;
}

std::string testMusicUrl(double seconds) {
    return slideengine::fileUrlFromPath(testMusic(seconds));
}

std::vector<fs::path> copyTestPhotos(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<fs::path> copies;
    for (const fs::path& photo : testPhotos().paths) {
        fs::path copy = folder / photo.filename();
        fs::copy_file(photo, copy, fs::copy_options::overwrite_existing);
        copies.push_back(copy);
    }
    return copies;
}

} // namespace velmora::test
