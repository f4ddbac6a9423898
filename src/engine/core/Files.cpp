/*
 * Reads and writes whole files, with queued writes run in order on one background thread.
 * QueueFileJob hands a job to the queue; ReadFile, ReadFileBounded, ReadDataFile and FileExists
 * first wait for the jobs of their path, so a caller sees its own queued bytes. WriteFileAtomic
 * writes, flushes and renames a temporary file whose name carries the process id, which
 * RemoveStaleTemporaries later reads back to find leftovers. The queue's state sits behind one
 * mutex, except an atomic flag that lets readers skip the lock when nothing is pending.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The file writer thread and its queue. Never destroyed: a job still running at exit must
// not meet a destroyed queue; the exit handler waits for the jobs first.
class FileJobs {
public:
    // A running job has already left m_jobs, so a newer one for its path queues behind it and both
    // run. With jobs A and B waiting, a second A replaces the first and still runs before B.
    void Push(const std::string& path, std::function<void()> job) {
        std::lock_guard l(m_m);
        for (Job& j : m_jobs)
            if (j.path == path) {
                j.run = std::move(job);  // not begun: the newer job takes its place
                return;
            }
        m_jobs.push_back({path, std::move(job)});
        // Set before Push returns, so a read that follows on the same thread cannot miss the job.
        m_pending.store(true);
        if (!m_started) {
            m_started = true;
            std::thread t([this] { Loop(); });
            m_writer = t.get_id();
            t.detach();
            std::atexit([] { WaitForFileJobs(); });
        }
        m_cv.notify_all();
    }
    void Wait(const std::string& path) {
        if (!m_pending.load()) return;
        std::unique_lock l(m_m);
        if (std::this_thread::get_id() == m_writer) return;  // a job reading: never wait on itself
        m_cv.wait(l, [&] { return !Holds(path); });
    }

private:
    struct Job {
        std::string path;
        std::function<void()> run;
    };
    bool Holds(const std::string& path) const {
        if (path.empty()) return m_busy || !m_jobs.empty();
        if (m_busy && m_busyPath == path) return true;
        for (const Job& j : m_jobs)
            if (j.path == path) return true;
        return false;
    }
    void Loop() {
        std::unique_lock l(m_m);
        for (;;) {
            m_cv.wait(l, [&] { return !m_jobs.empty(); });
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            // Recorded before the lock is dropped: the job is no longer in m_jobs, so m_busy and
            // this path are how Holds still finds it.
            m_busyPath = job.path;
            l.unlock();
            // An exception leaving the thread would end the process; caught here, it costs only
            // this job and the loop goes on.
            try {
                if (job.run) job.run();
            } catch (const std::exception& e) {
                LogError("writing " + job.path + " failed: " + e.what());
            } catch (...) {
                LogError("writing " + job.path + " failed");
            }
            l.lock();
            m_busy = false;
            m_busyPath.clear();
            if (m_jobs.empty()) m_pending.store(false);
            m_cv.notify_all();
        }
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_started = false;
    std::thread::id m_writer;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    std::string m_busyPath;
    std::atomic<bool> m_pending{false};  // a job is queued or running: readers look closer

public:
    // In a forked child, the parent's queue it replaced: still referenced, so the leak check
    // of a child that exits does not report it.
    FileJobs* m_parents = nullptr;
};

FileJobs*& JobsPtr() {
    static FileJobs* j = new FileJobs;
    return j;
}
FileJobs& Jobs() { return *JobsPtr(); }
// A forked child has no writer thread: it starts over with an empty queue of its own (the
// parent's jobs stay the parent's).
const bool kForkSafe = (pthread_atfork(nullptr, nullptr,
                                       [] {
                                           // The copied mutex may be held by a thread the child
                                           // does not have, so the old queue is kept but no longer
                                           // used.
                                           auto* fresh = new FileJobs;
                                           fresh->m_parents = JobsPtr();
                                           JobsPtr() = fresh;
                                       }),
                        true);
}  // namespace

void QueueFileJob(const std::string& path, std::function<void()> job) { Jobs().Push(path, std::move(job)); }
void WaitForFileJobs(const std::string& path) { Jobs().Wait(path); }

std::optional<std::string> ReadFile(const std::string& path) {
    WaitForFileJobs(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets only the fail bit of ss, not the bad bit of in, so it returns an empty
    // string rather than nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

namespace {
std::string FileError(const std::string& path, int err) {
    if (err == EACCES || err == EPERM) return "access to the path \"" + path + "\" is denied";
    return "cannot read \"" + path + "\": " + std::strerror(err);
}
}  // namespace

std::string ReadFileBounded(const std::string& path, size_t maxBytes) {
    WaitForFileJobs(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error(FileError(path, errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so type and size belong to the file being read even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) throw std::runtime_error(FileError(path, errno));
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("\"" + path + "\" is not a file");
    if ((uint64_t)st.st_size > maxBytes)
        throw std::runtime_error("\"" + path + "\" is larger than " +
                                 (maxBytes >= (1u << 20) ? std::to_string(maxBytes >> 20) + " MiB"
                                                         : std::to_string(maxBytes >> 10) + " KiB"));
    std::string out;
    out.resize((size_t)st.st_size);
    size_t done = 0;
    // read may return less than asked, so it repeats until the size taken above is filled. Bytes
    // appended since then are left out, which keeps the result within maxBytes.
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(FileError(path, errno));
        if (n == 0) break;  // shrank while we read
        done += (size_t)n;
    }
    out.resize(done);
    return out;
}

namespace {
std::mutex g_saidMutex;
std::set<std::string>& g_said = *new std::set<std::string>;  // outlives every static user
}  // namespace

void LogFileProblemOnce(const std::string& path, const std::string& problem) {
    std::lock_guard lock(g_saidMutex);
    if (g_said.insert(path + "\n" + problem).second) LogWarning(path + ": " + problem);
}

void ForgetFileProblems() {
    std::lock_guard lock(g_saidMutex);
    g_said.clear();
}

std::optional<std::string> ReadDataFile(const std::string& path, size_t maxBytes) {
    WaitForFileJobs(path);
    std::error_code ec;
    // Looks at a link itself, not its target: a dangling link is not taken for a missing file but
    // goes on to fail, and be logged, in the read below.
    auto status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    try {
        return ReadFileBounded(path, maxBytes);
    } catch (const std::exception& e) {
        LogFileProblemOnce(path, std::string("refused (") + e.what() + "); using the defaults");
        return std::nullopt;
    }
}

std::string KeepDamagedCopy(const std::string& path, bool move) {
    constexpr int kCopies = 5;
    auto name = [&](int i) { return path + ".bad" + std::to_string(i); };
    int next = 1;
    while (next <= kCopies && FileExists(name(next))) ++next;
    // With .bad1 to .bad5 taken, .bad1 goes, .bad2 to .bad5 become .bad1 to .bad4, and .bad5 is
    // free for this copy. Going upward, each rename lands on a name just vacated.
    if (next > kCopies) {
        std::error_code ec;
        std::filesystem::remove(name(1), ec);
        for (int i = 2; i <= kCopies; ++i) std::filesystem::rename(name(i), name(i - 1), ec);
        next = kCopies;
    }
    std::error_code ec;
    if (move) std::filesystem::rename(path, name(next), ec);
    else std::filesystem::copy_file(path, name(next), ec);
    if (ec) {
        LogWarning("cannot keep the damaged " + path + " as " + name(next) + ": " + ec.message());
        return "";
    }
    return name(next);
}

namespace {
// Fails keeping the errno of the step that failed, for the caller's message.
bool FailWith(int err, int fd, const std::string& tmp) {
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    // Set last, because close and unlink may change errno.
    errno = err;
    return false;
}
}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // The umask may trim this mode and a leftover file keeps its own, so fchmod sets it again once
    // the bytes are written.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        int err = errno;
        LogError("cannot write " + tmp + ": " + std::strerror(err));
        return FailWith(err, -1, "");
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            LogError("cannot write " + tmp + ": " + std::strerror(err));
            return FailWith(err, fd, tmp);
        }
        done += (size_t)n;
    }
    ::fchmod(fd, mode);
    // Flushed before the rename: otherwise a power cut could leave the final name on incomplete
    // contents.
    if (::fsync(fd) != 0) {
        int err = errno;
        LogError("cannot flush " + tmp + ": " + std::strerror(err));
        return FailWith(err, fd, tmp);
    }
    if (::close(fd) != 0) {
        int err = errno;
        LogError("cannot flush " + tmp + ": " + std::strerror(err));
        // Linux releases the descriptor even when close fails, so -1 keeps FailWith from closing
        // it a second time.
        return FailWith(err, -1, tmp);
    }
    // Replaces an existing file in one step, so a reader opens either the old or the new one. The
    // temporary is in the same folder because rename cannot cross file systems.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        LogError("cannot replace " + path + ": " + std::strerror(err));
        return FailWith(err, -1, tmp);
    }
    // The rename is only durable once the folder's entry is on disk too. The new file is
    // in place either way, so a folder that cannot be flushed is a warning, not a failure.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) LogWarning("cannot flush the folder " + folder + ": " + std::strerror(errno));
    if (dir >= 0) ::close(dir);
    return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        const size_t at = name.rfind(".tmp");
        // For save.tmp1234, at is 4 and the digits are 1234. A name that starts with the last
        // .tmp, or has nothing after it, is left alone.
        if (at == std::string::npos || at == 0 || at + 4 == name.size()) continue;
        const std::string digits = name.substr(at + 4);
        // Nine digits, at most 999999999, fit a 32-bit int, so the conversion cannot overflow.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means it does,
        // under another user. A number since reused by another process keeps its file too.
        const pid_t pid = (pid_t)std::stol(digits);
        // This process, or another running copy of the game, may be writing it now.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
        std::error_code rm;
        if (!e.is_regular_file(rm) || !std::filesystem::remove(e.path(), rm)) continue;
        LogInfo("removed " + e.path().string() + ", left by a write that never finished");
        ++removed;
    }
    return removed;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec || std::filesystem::is_directory(path);
}

bool FileExists(const std::string& path) {
    // A file whose first write is still queued is found once that write has run.
    WaitForFileJobs(path);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
