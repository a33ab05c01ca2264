#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/core/number_text.h"

// Plain text that parseOptions does not read: a new option has to be added both here and there,
// and the defaults quoted here have to follow those in Options.
const char* const kUsage = R"(usage: escape-house [options]

Without --headless, --run, --check-scenes or --floor-plan the game plays in a window.

  --headless          run without window or sound, at a fixed frame time
  --frames N          stop after N frames (headless)
  --dt S              frame time in seconds when headless (default 1/60, at least 0.0001)
  --seed N            seed of the random generator (default 1)
  --scene NAME        start in this scene instead of the splash
  --data-dir DIR      keep the saved escape count in DIR
  --run FILE          play a scenario script headless (see docs/scenarios.md)
  --window            play the --run scenario in the window, drawing every frame
  --sound             with --window: play its sounds on the sound device too
  --size WxH          the window's size (default 1280x720)
  --screenshot FILE   write the window as a PNG to FILE at the time --at gives, then exit
  --at S              game seconds at which --screenshot is taken
  --check-scenes      check every scene file against the scripts and exit
  --floor-plan FILE   draw the house's floor plan as a PNG to FILE and exit
  --level L           the level --floor-plan draws: ground (default) or cellar
  --quiet             do not print scene loads
  --soak              random play from program start, checked after every frame (headless); from --seed on
  --runs N            the number of --soak runs, one seed each (default 1)
  --minutes M         game minutes of each --soak run (default 10)
  --autoplay          the play-through bot plays from the first scene and escapes, logging what it does (headless)
  --caught            with --autoplay: it lets the doctor catch it on every day, to "Game Over"
  --help              show this text
  --version           show the version
)";

namespace {

double numberArg(const std::string& option, const std::string& text) {
    auto d = eh::parseNumber(text);
    // NaN has to be stopped here, because it would slip through later range checks: NaN <= 0 is
    // false, so --dt would take it.
    if (!d || !std::isfinite(*d))
        throw std::invalid_argument(option + " needs a number, not \"" + text + "\"");
    return *d;
}

// "WxH", each side from 160 to 8192.
std::pair<int, int> sizeArg(const std::string& text) {
    auto x = text.find('x');
    auto side = [&](const std::string& part) {
        int n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // The number must fill the whole part. "1280x720x2" splits at the first x, reading "720x2"
        // stops after 720, and the size is refused.
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() || n < 160 || n > 8192)
            throw std::invalid_argument("--size needs WIDTHxHEIGHT, each from 160 to 8192, not \"" + text +
                                        "\"");
        return n;
    };
    // side("") throws, which gives a missing x the usual message. Without this line npos + 1 would
    // wrap to 0, both parts would be the whole text, and "800" would pass as 800x800.
    if (x == std::string::npos) side("");
    return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

// Shorter frames make a game second cost so many of them that a run seems to stand still; the whole game is
// played in frames this short as a test.
constexpr double kShortestFrame = 0.0001;

// --check-scenes and --floor-plan run no game: an option that shapes a run would be ignored. Those that only
// say where data is kept or how much is printed may come along, as a harness passes them to every run.
void refuseCompanions(const std::vector<std::string>& given, const std::string& mode,
                      std::initializer_list<const char*> allowed, const std::string& what) {
    for (const std::string& option : given) {
        bool fits = option == mode || option == "--quiet" || option == "--headless" ||
                    option == "--data-dir" || option == "--help" || option == "-h" || option == "--version";
        for (const char* a : allowed) fits = fits || option == a;
        if (!fits) throw std::invalid_argument(mode + " " + what + "; it takes no " + option);
    }
}

long wholeArg(const std::string& option, const std::string& text) {
    double d = numberArg(option, text);
    // Up to 1e15 a double holds each whole number exactly and the value fits a 64-bit long, so the
    // cast below loses nothing.
    if (d < 0 || d != std::floor(d) || d > 1e15)
        throw std::invalid_argument(option + " needs a whole number of 0 or more, not \"" + text + "\"");
    return static_cast<long>(d);
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> given;
    auto has = [&given](const char* option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        given.push_back(a);  // option names only: value() steps past their values
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = wholeArg(a, value());
        } else if (a == "--dt") {
            o.dt = numberArg(a, value());
            if (!(o.dt >= kShortestFrame))
                throw std::invalid_argument((std::ostringstream()
                                             << "--dt needs a frame time of at least " << kShortestFrame
                                             << " s, not \"" << args[i] << '"')
                                                .str());
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(wholeArg(a, value()));
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--data-dir") {
            o.data_dir = value();
            if (o.data_dir.empty()) throw std::invalid_argument("--data-dir needs a folder");
        } else if (a == "--run") {
            o.run = value();
            if (o.run.empty()) throw std::invalid_argument("--run needs the name of a scenario file");
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--sound") {
            o.sound = true;
        } else if (a == "--size") {
            std::tie(o.width, o.height) = sizeArg(value());
        } else if (a == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) throw std::invalid_argument("--screenshot needs a file name");
        } else if (a == "--at") {
            o.screenshot_at = numberArg(a, value());
            if (*o.screenshot_at < 0) throw std::invalid_argument("--at needs a time of 0 or more");
        } else if (a == "--check-scenes") {
            o.check_scenes = true;
        } else if (a == "--floor-plan") {
            o.floor_plan = value();
            if (o.floor_plan.empty()) throw std::invalid_argument("--floor-plan needs a file name");
        } else if (a == "--level") {
            o.level = value();
            if (o.level != "ground" && o.level != "cellar")
                throw std::invalid_argument("--level needs ground or cellar, not \"" + o.level + "\"");
        } else if (a == "--soak") {
            o.soak = true;
        } else if (a == "--runs") {
            o.runs = wholeArg(a, value());
        } else if (a == "--minutes") {
            o.minutes = numberArg(a, value());
            if (o.minutes <= 0) throw std::invalid_argument("--minutes needs a time above 0");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--caught") {
            o.caught = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            throw std::invalid_argument("unknown option \"" + a + "\"");
        }
    }
    if (o.check_scenes)
        refuseCompanions(given, "--check-scenes", {}, "checks the scene files and does nothing else");
    if (!o.floor_plan.empty())
        refuseCompanions(given, "--floor-plan", {"--level"}, "draws the house's plan and does nothing else");
    if (has("--level") && o.floor_plan.empty())
        throw std::invalid_argument("--level goes with --floor-plan FILE");
    for (const char* option : {"--runs", "--minutes"})
        if (has(option) && !o.soak) throw std::invalid_argument(std::string(option) + " goes with --soak");
    if (o.frames && (!o.run.empty() || o.soak || o.autoplay))
        throw std::invalid_argument(
            "--frames excludes --run, --soak and --autoplay, which step frames of their own");
    if (o.window && o.run.empty()) throw std::invalid_argument("--window goes with --run FILE");
    if (o.sound && !o.window) throw std::invalid_argument("--sound goes with --window");
    if (o.window && o.headless) throw std::invalid_argument("--window and --headless exclude each other");
    if (o.soak && !o.headless) throw std::invalid_argument("--soak needs --headless");
    if (o.soak && !o.run.empty()) throw std::invalid_argument("--soak and --run exclude each other");
    if (o.autoplay && !o.headless) throw std::invalid_argument("--autoplay needs --headless");
    if (o.caught && !o.autoplay) throw std::invalid_argument("--caught goes with --autoplay");
    if (o.autoplay && (o.soak || !o.run.empty()))
        throw std::invalid_argument("--autoplay excludes --soak and --run");
    if (o.screenshot.empty() != !o.screenshot_at)
        throw std::invalid_argument("--screenshot FILE and --at SECONDS go together");
    return o;
}
