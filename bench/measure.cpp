// eh_measure CMD ARGS...: runs the command and prints its wall time in seconds and its peak resident memory
// in MB on one line, for what a benchmark inside the process cannot see (start-up, the whole run's memory).
// Exits with the command's status.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: eh_measure CMD ARGS...\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 2;
    }
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.4f %.1f\n", wall.count(), static_cast<double>(usage.ru_maxrss) / 1024.0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
