// From starting the program to its sign-in window on the screen: each iteration starts a new process
// (this program, run as the client up to the sign-in window) and times it until the window first paints.
// The demo database exists already (a first untimed start creates it), as on every start but the first.

#include "core/Module1.h"
#include "platform/components/ui/frmSignIn.h"
#include "shell/ui/Startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const ChildFlag = "--as-client";

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The client's start (as main() runs it), ending the process when the sign-in window first paints.
int runAsClient(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("gc-client");
    struct Watch : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && qobject_cast<frmSignIn*>(o)) {
                std::printf("%lld\n", monotonicNs());
                std::fflush(stdout);
                std::_Exit(0);
            }
            return false;
        }
    } watch;
    app.installEventFilter(&watch);
    Startup::Main();
    return 1;
}

std::string self;

// Starts the client once; the time until its sign-in window painted, in seconds (negative on failure).
double startOnce() {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* args[] = {self.data(), const_cast<char*>(ChildFlag), nullptr};
    pid_t pid = 0;
    const long long t0 = monotonicNs();
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    char buf[64] = {};
    ssize_t got = 0;
    for (ssize_t n; got < static_cast<ssize_t>(sizeof buf) - 1 && (n = read(out[0], buf + got, sizeof buf - 1 - got)) > 0;)
        got += n;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(std::atoll(buf) - t0) / 1e9;
}

void BM_StartToSignIn(benchmark::State& state) {
    if (startOnce() < 0) { // creates the demo database
        state.SkipWithError("the client did not reach its sign-in window");
        return;
    }
    for (auto _ : state) {
        const double s = startOnce();
        if (s < 0) {
            state.SkipWithError("the client did not reach its sign-in window");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartToSignIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], ChildFlag) == 0)
        return runAsClient(1, argv);
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    self = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv[0]);
    // The client's settings and demo database in a folder of their own; no display needed.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
