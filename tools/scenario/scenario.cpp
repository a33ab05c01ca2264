#include "tools/scenario/scenario.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "tools/scenario/scenario_commands.h"
#include "tools/scenario/scenario_line.h"

// Quotes keep spaces and # inside one word, and "" gives an empty word. A line of only blanks or a
// comment gives none.
std::vector<std::string> scenarioWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            std::string word;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash takes the next character as it is, so \" puts a quote into the word
                // and \n just an n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word += line[i];
            }
            if (i >= line.size()) throw std::invalid_argument("a string is not closed with \"");
            ++i;
            words.push_back(word);
        } else {
            std::size_t end = line.find_first_of(" \t\r\"#", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

namespace {

enum class LineRead { line, tooLong, end };

// Like std::getline, but gives up past kMaxScenarioLine characters: a file that is no scenario, such as
// /dev/zero, would otherwise be read whole into one line.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    for (std::istream::int_type c; (c = in.get()) != std::istream::traits_type::eof();) {
        if (c == '\n') return LineRead::line;
        if (line.size() == kMaxScenarioLine) return LineRead::tooLong;
        line += static_cast<char>(c);
    }
    return line.empty() ? LineRead::end : LineRead::line;
}

// What some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ScenarioRunner::ScenarioRunner(Game& game, eh::FrameDriver& driver, std::ostream& out)
    : game_(game), driver_(driver), out_(out) {}

int ScenarioRunner::run(std::istream& script, const std::string& name) {
    int line_number = 0;
    std::string line;
    for (LineRead read; (read = readLine(script, line)) != LineRead::end;) {
        ++line_number;
        if (read == LineRead::tooLong) {
            out_ << name << ":" << line_number << ": longer than the " << kMaxScenarioLine
                 << " characters a line may have; is this a scenario?\n";
            return 2;
        }
        if (line_number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        try {
            runLine(line);
        } catch (const ScenarioFailure& f) {
            out_ << name << ":" << line_number << ": " << f.message << '\n';
            return 1;
        }
    }
    // A folder, or a file that fails to read, ends as if it had no more lines: not a run that passed.
    if (script.bad()) {
        out_ << name << ": cannot read the scenario after line " << line_number << '\n';
        return 2;
    }
    return 0;
}

void ScenarioRunner::runLine(const std::string& line) {
    std::vector<std::string> words;
    try {
        words = scenarioWords(line);
    } catch (const std::invalid_argument& e) {
        // run() catches only ScenarioFailure, and adds the script's name and line number to it.
        throw ScenarioFailure{e.what()};
    }
    if (words.empty()) return;
    const ScenarioCommand* command = scenarioCommand(words[0]);
    if (!command) {
        std::string verbs;
        for (const ScenarioCommand& c : scenarioCommands())
            verbs += (verbs.empty() ? "" : ", ") + std::string(c.verb);
        throw ScenarioFailure{"unknown command \"" + words[0] + "\"; the commands are " + verbs};
    }
    ScenarioLine scenario_line(words, *command, game_, driver_, out_);
    // The verb is not counted: a command with least 1 and most 2 takes lines of two or three
    // words.
    if (words.size() - 1 < command->least || words.size() - 1 > command->most) scenario_line.usage();
    command->run(scenario_line);
}
