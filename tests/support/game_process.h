// The game's executable run as a child process, started as a player or CI starts it: its standard output
// read line by line as it comes, its standard error kept in a file.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A folder of its own, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class GameProcess {
  public:
    // Starts `game` (the build's escape-house unless told) with these arguments.
    explicit GameProcess(const std::vector<std::string>& args, const std::filesystem::path& game = EH_GAME);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The next line of standard output without its newline; nothing once the output has ended.
    std::optional<std::string> readLine();
    // SIGKILL: the process ends at once, with no chance to tidy up.
    void kill();
    // Waits for the end: the exit status, or 128 plus the signal that ended it.
    int wait();
    // Everything written to standard error so far.
    std::string errors() const;

  private:
    TempFolder folder_;
    pid_t pid_ = -1;
    std::FILE* out_ = nullptr;
    std::optional<int> status_;
};

// The game playing a scenario that the test hands it a few lines at a time through a named pipe, so that
// several copies can be made to take turns.
class PipedGame {
  public:
    // Starts the game (the build's escape-house unless told) with these arguments and `--run pipe`, a named
    // pipe made here.
    PipedGame(const std::filesystem::path& pipe, std::vector<std::string> args,
              const std::filesystem::path& game = EH_GAME);
    ~PipedGame();
    PipedGame(const PipedGame&) = delete;
    PipedGame& operator=(const PipedGame&) = delete;

    // Hands the game these scenario lines and returns the next line it prints, or what went wrong.
    std::string play(const std::string& lines);
    // Ends the scenario and waits for the game to end: its exit status.
    int finish();
    std::string errors() const { return process_->errors(); }

  private:
    int pipe_ = -1;
    std::optional<GameProcess> process_;
};

// Runs the game to its end: the exit status, and standard output and error.
struct GameRun {
    int status;
    std::string out;
    std::string errors;
};
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& game = EH_GAME);
