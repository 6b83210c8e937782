#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace examview::testing {

// What examtool beats says once on stderr when it is given neither a gain nor Z0.
constexpr const char* kUncalibratedWarning =
    "examtool: warning: stroke volume not computed: no ICG gain and no Z0 given "
    "(--icg-gain, --z0)\n";

struct ToolRun {
    int status = -1;  // the exit status; -1 when a signal ended the tool
    QString out;
    QString err;
    std::string outBytes;
};

// Where a started examtool reads and writes: `in` becomes its standard input (default: none, at
// its end), `out` its standard output (default: caught in memory); `fileSizeLimit` bytes, when
// given, limit the size of every file it writes.
struct ToolIo {
    int in = -1;
    int out = -1;
    rlim_t fileSizeLimit = 0;
    rlim_t addressSpaceLimit = 0;  // bytes, as ulimit -v sets it in KB
    // Standard input, output and error closed, as a shell's <&-, >&- and 2>&- start it.
    bool closeIn = false;
    bool closeOut = false;
    bool closeErr = false;
};

// The built examtool started with `arguments` as bytes, its standard error (and output) caught.
class ToolProcess {
  public:
    explicit ToolProcess(const std::vector<std::string>& arguments, const ToolIo& io = {})
        : m_out(::memfd_create("examtool-out", MFD_CLOEXEC)),
          m_err(::memfd_create("examtool-err", MFD_CLOEXEC)) {
        std::vector<std::string> words{EXAMTOOL_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls safe between fork and exec.
            ::dup2(io.in >= 0 ? io.in : ::open("/dev/null", O_RDONLY), STDIN_FILENO);
            ::dup2(io.out >= 0 ? io.out : m_out, STDOUT_FILENO);
            ::dup2(m_err, STDERR_FILENO);
            if (io.fileSizeLimit > 0) {
                const rlimit limit{io.fileSizeLimit, io.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (io.addressSpaceLimit > 0) {
                const rlimit limit{io.addressSpaceLimit, io.addressSpaceLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            for (const auto& [closed, fd] : {std::pair{io.closeIn, STDIN_FILENO},
                                             {io.closeOut, STDOUT_FILENO},
                                             {io.closeErr, STDERR_FILENO}}) {
                if (closed) {
                    ::close(fd);
                }
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;
    ~ToolProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        ::close(m_out);
        ::close(m_err);
    }

    pid_t pid() const { return m_pid; }

    // Waits for the end, up to `longest`, then ends the tool (endingSignal() is then SIGKILL).
    ToolRun wait(std::chrono::milliseconds longest = std::chrono::minutes(1)) {
        ToolRun run;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + longest;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_pid = -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.outBytes = contents(m_out);
        run.out = QString::fromUtf8(run.outBytes.data(), static_cast<int>(run.outBytes.size()));
        const std::string err = contents(m_err);
        run.err = QString::fromUtf8(err.data(), static_cast<int>(err.size()));
        return run;
    }

    int endingSignal() const { return m_signal; }

  private:
    static std::string contents(int fd) {
        std::string bytes;
        char block[65536];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd, block, sizeof block, at);
            if (got <= 0) {
                return bytes;
            }
            bytes.append(block, static_cast<std::size_t>(got));
            at += got;
        }
    }

    int m_out;
    int m_err;
    pid_t m_pid = -1;
    int m_signal = 0;
};

inline ToolRun runExamtool(const std::vector<std::string>& arguments, const ToolIo& io = {}) {
    return ToolProcess(arguments, io).wait();
}

inline ToolRun runExamtool(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdString());
    }
    return runExamtool(words);
}

}  // namespace examview::testing
