#include "tests/support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

TempFolder::TempFolder() {
    // mkdtemp writes the name it picks over the X's, so the pattern must be a string that can be
    // changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "eh-process-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::filesystem::path& game) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    std::string errors = (folder_.path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy onto standard output comes before the closes, which drop the child's originals. The
    // parent closes its own write end after the spawn; otherwise readLine would never see the
    // output end.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> words{game.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so that list must be complete by now and stay
    // unchanged until the spawn.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (failed) {
        ::close(pipe_ends[0]);
        throw std::runtime_error("cannot start " + game.string());
    }
    out_ = ::fdopen(pipe_ends[0], "r");
}

GameProcess::~GameProcess() {
    if (!status_) {
        kill();
        wait();
    }
    if (out_) std::fclose(out_);
}

// Output "a\n\nb" gives "a", an empty string, "b" and then nothing: a last line without a newline
// still counts.
std::optional<std::string> GameProcess::readLine() {
    std::string line;
    for (int c; (c = std::fgetc(out_)) != EOF;) {
        if (c == '\n') return line;
        line += static_cast<char>(c);
    }
    if (line.empty()) return std::nullopt;
    return line;
}

void GameProcess::kill() {
    // Once the child has been waited for, its pid may belong to another process, so no signal is
    // sent then.
    if (!status_) ::kill(pid_, SIGKILL);
}

int GameProcess::wait() {
    if (status_) return *status_;
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return *status_;
}

std::string GameProcess::errors() const {
    std::ifstream in(folder_.path() / "stderr");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PipedGame::PipedGame(const std::filesystem::path& pipe, std::vector<std::string> args,
                     const std::filesystem::path& game) {
    if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("no named pipe " + pipe.string());
    // Holding both ends, the test never waits for the game to open its end, not even when it fails to start.
    pipe_ = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    if (pipe_ < 0) throw std::runtime_error("cannot open " + pipe.string());
    args.insert(args.end(), {"--run", pipe.string()});
    process_.emplace(args, game);
}

PipedGame::~PipedGame() {
    if (pipe_ >= 0) ::close(pipe_);
}

std::string PipedGame::play(const std::string& lines) {
    for (std::size_t done = 0; done < lines.size();) {
        ssize_t n = ::write(pipe_, lines.data() + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "(cannot hand the game its lines)";
        done += static_cast<std::size_t>(n);
    }
    return process_->readLine().value_or("(the game ended: " + process_->errors() + ")");
}

int PipedGame::finish() {
    // The end of the pipe is the end of the scenario.
    if (pipe_ >= 0) ::close(pipe_);
    // Keeps the destructor from closing the descriptor a second time.
    pipe_ = -1;
    return process_->wait();
}

GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& game) {
    GameProcess process(args, game);
    std::string out;
    while (auto line = process.readLine()) out += *line + '\n';
    // The output is drained first: a child blocked on a full pipe would never end.
    int status = process.wait();
    return {status, out, process.errors()};
}
