/*
 * Plays a scenario, a text of one command a line, against a running Game. run cuts each line into
 * words and hands them to command, which picks the action by the first word; print, expect and
 * type read the game's state through query. Waiting and stepping go through the host's frame, and
 * the host also answers for screenshots and input. Trouble in a line is thrown by fail as a
 * Failure and caught in run, which prints the line's number and ends the scenario there.
 */
#include "app/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/game.h"
#include "app/standing_spot.h"
#include "app/walker.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace {

// The whole word has to be a number: "12abc" leaves text over and gives nothing. from_chars also
// reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> number(const std::string& word) {
    double d = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), d);
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Gives a list only if each word is a number and there is at least one. "1 2.5 3" gives three
// values; "closed" or an empty text gives nothing, which makes expect compare as text.
std::optional<std::vector<double>> numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> out;
    for (std::string w; in >> w;) {
        auto d = number(w);
        if (!d) return std::nullopt;
        out.push_back(*d);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Judges the spelling and not the value: "3" is an integer, "3.0" and "3e0" are not. expect picks
// its default tolerance by this.
bool writtenAsInteger(const std::string& text) { return text.find_first_of(".eE") == std::string::npos; }

// The shortest text that reads back as the same number; the game's own floats print as floats, so a position
// near 1000 keeps its thousandths.
std::string numberText(double d) {
    char buf[32];
    const auto f = static_cast<float>(d);
    // A float 0.1 widened to double is 0.10000000149..., which survives the trip through float and
    // so prints as "0.1". A double that float cannot hold exactly prints with its own digits.
    // to_chars writes no end mark, hence the string built from two pointers.
    auto end = static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f).ptr
                                           : std::to_chars(buf, buf + sizeof buf, d).ptr;
    return std::string(buf, end);
}

std::string vecText(eh::Vec3 v) { return numberText(v.x) + " " + numberText(v.y) + " " + numberText(v.z); }

// The component of exactly that type on the object, if any.
eh::Component* componentOf(const eh::SceneObject& o, const eh::ComponentType& type) {
    for (auto& c : o.components()) {
        const eh::Component& component = *c;
        // typeid gives the object's real type, so a component of a class derived from the wanted
        // one does not match. With several of the same type, the first is taken.
        if (std::type_index(typeid(component)) == type.type) return c.get();
    }
    return nullptr;
}

// An empty part in the middle is kept, one at the end is not: "a..b" gives three parts, "a." gives
// one, and an empty text gives none.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

}  // namespace

// Cuts a line into words. Outside quotes, blanks separate words and # starts a comment, even right
// after a word; inside quotes both are ordinary text. A quote also ends a bare word, so a"b c"
// gives the two words a and b c. expect uses this again on its expected value.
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
                // A backslash takes the next character as it stands, so \" puts a quote into the
                // word and \n just the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word += line[i];
            }
            if (i >= line.size()) throw std::invalid_argument("a string is not closed with \"");
            ++i;
            // A pair of quotes with nothing between them is kept as an empty word, which lets
            // expect compare with an empty text.
            words.push_back(word);
        } else {
            // The character at i is neither a blank, a quote nor #, so the word has at least one
            // character and the loop moves on.
            std::size_t end = line.find_first_of(" \t\r\"#", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// A host reports trouble as text, and an empty text means success; command turns anything else
// into a failed line. These defaults refuse, so a host with a window has to override them.
std::string ScenarioHost::screenshot(eh::Engine&, const std::string&) {
    return "screenshot needs the window (--window)";
}

std::string ScenarioHost::input(const std::vector<std::string>& words) {
    return words[0] + " needs the window (--window)";
}

// Without a host, headless_ takes its place, so the other methods use host_ with no null check.
ScenarioRunner::ScenarioRunner(Game& game, double dt, std::ostream& out, ScenarioHost* host)
    : game_(game), dt_(dt), out_(out), host_(host ? *host : headless_) {}

// Does not return. Callers rely on this: they use a pointer or an optional right after the check
// that calls fail, and controller and query end in it without a return value.
void ScenarioRunner::fail(const std::string& message) const { throw Failure{message}; }

// Returns 0 when the script ends and 1 at the first line that fails; later lines are not played.
// Blank lines and comments count in the line number. Only Failure is caught here, so another
// exception from a command, such as a scene error, goes on to the caller.
int ScenarioRunner::run(std::istream& script, const std::string& name) {
    int line_number = 0;
    for (std::string line; std::getline(script, line);) {
        ++line_number;
        try {
            std::vector<std::string> words;
            // Only the cutting into words stands in this inner try, so that an invalid_argument
            // thrown by a command is not reported as a badly written line.
            try {
                words = scenarioWords(line);
            } catch (const std::invalid_argument& e) {
                fail(e.what());
            }
            if (!words.empty()) command(words);
        } catch (const Failure& f) {
            out_ << name << ":" << line_number << ": " << f.message << '\n';
            return 1;
        }
    }
    return 0;
}

// Takes the first object in the scene's list that has a walking controller, and fails the line if
// there is none.
eh::FirstPersonController* ScenarioRunner::controller() {
    for (auto& o : game_.engine().scene().objects())
        if (auto* c = o->get<eh::FirstPersonController>()) return c;
    fail("no walking player in scene " + game_.engine().scene().name());
}

void ScenarioRunner::stepFrames(long frames) {
    for (long i = 0; i < frames; ++i) host_.frame(game_.engine(), dt_);
}

void ScenarioRunner::waitSeconds(double seconds) {
    eh::Engine& engine = game_.engine();
    // The wait ends with the first frame that reaches this time: at 0.02 a frame, a wait of 0.05
    // takes the clock 0.06 further. The 1e-9 in the loop absorbs rounding in the summed clock,
    // which could otherwise cost one more frame. A wait of 0 steps no frame.
    double until = engine.time() + seconds;
    // The first frame of a run does not move the clock, so count on the clock and not on frames.
    while (engine.time() < until - 1e-9) host_.frame(engine, dt_);
}

// Needs at least one word, which run makes sure of. The scene is asked for anew with each command,
// since a load or a frame before it may have changed it.
void ScenarioRunner::command(const std::vector<std::string>& w) {
    eh::Engine& engine = game_.engine();
    eh::Scene& scene = engine.scene();
    const std::string& verb = w[0];
    // min and max count the verb too, so "wait SECONDS" is 2.
    auto need = [&](std::size_t min, std::size_t max, const char* usage) {
        if (w.size() < min || w.size() > max) fail(std::string("usage: ") + usage);
    };
    auto count = [&](const std::string& word, const char* what) {
        // Any spelling of a whole number will do: "1e3" counts as 1000 and "2.0" as 2, while "2.5"
        // fails.
        auto d = number(word);
        if (!d || *d < 0 || *d != std::floor(*d)) fail(std::string(what) + " must be a whole number, not " + word);
        // Beyond this it would not fit the counter; no run steps that many anyway.
        if (*d > 1e15) fail(std::string(what) + " is too large: " + word);
        return static_cast<long>(*d);
    };
    auto object = [&](const std::string& name) -> eh::SceneObject& {
        // A name with a slash is looked up as a path, any other by name alone.
        eh::SceneObject* o = name.find('/') != std::string::npos ? scene.find(name) : scene.findByName(name);
        if (!o) fail("no object \"" + name + "\" in scene " + scene.name());
        return *o;
    };
    auto coordinate = [&](const std::string& word) {
        auto d = number(word);
        if (!d) fail("not a number: " + word);
        return static_cast<float>(*d);
    };

    if (verb == "wait") {
        need(2, 2, "wait SECONDS");
        auto s = number(w[1]);
        if (!s || *s < 0) fail("wait needs a number of seconds, not " + w[1]);
        waitSeconds(*s);
    } else if (verb == "frames") {
        need(2, 2, "frames N");
        stepFrames(count(w[1], "frames"));
    } else if (verb == "seed") {
        need(2, 2, "seed N");
        engine.random().reseed(static_cast<std::uint64_t>(count(w[1], "seed")));
    } else if (verb == "load") {
        need(2, 2, "load SCENE");
        engine.load(w[1]);
    } else if (verb == "press") {
        need(2, 2, "press OBJECT");
        auto* button = object(w[1]).get<eh::Button>();
        if (!button) fail("\"" + w[1] + "\" is not a button");
        engine.press(*button);
        // One frame passes after the press, so that the next line sees the game after it has had a
        // chance to react.
        stepFrames(1);
    } else if (verb == "place" && w.size() == 4 && w[2] == "in") {
        // This form has its own branch ahead of the general place, which would refuse its four
        // words. The volume must be a trigger, and if no free spot is found the line fails and the
        // object stays where it was.
        eh::SceneObject& o = object(w[1]);
        auto* volume = object(w[3]).get<eh::Collider>();
        if (!volume || !volume->isTrigger()) fail("\"" + w[3] + "\" is not a trigger volume");
        auto spot = standingIn(engine.physics(), *volume, capsuleOf(o), &o);
        if (!spot) fail("no free standing spot for \"" + w[1] + "\" in \"" + w[3] + "\"");
        o.setPosition(*spot);
    } else if (verb == "place") {
        need(5, 6, "place OBJECT x y z [yaw]  or  place OBJECT at OTHER [yaw]  or  place OBJECT in VOLUME");
        eh::SceneObject& o = object(w[1]);
        std::size_t yaw_at = 5;
        if (w[2] == "at") {
            o.setPosition(object(w[3]).position());
            yaw_at = 4;
            if (w.size() > 5) fail("usage: place OBJECT at OTHER [yaw]");
        } else {
            o.setPosition({coordinate(w[2]), coordinate(w[3]), coordinate(w[4])});
        }
        // yaw_at is the place of the optional yaw among the words: in "place Box 1 0 2 90" the
        // coordinates are words 2 to 4 and the yaw is word 5. Without it the object keeps its
        // rotation.
        if (w.size() > yaw_at) o.setRotation(eh::angleAxis(coordinate(w[yaw_at]), eh::kUp));
    } else if (verb == "walk") {
        need(4, 5, "walk OBJECT x y z  or  walk OBJECT at OTHER");
        eh::FirstPersonController* walker = object(w[1]).get<eh::FirstPersonController>();
        if (!walker) fail("\"" + w[1] + "\" has no walking controller");
        eh::Vec3 target;
        // The number of words decides the form. "walk P at A B" has five words, so it is read as
        // coordinates and fails on "at".
        if (w.size() == 4 && w[2] == "at")
            target = object(w[3]).position();
        else if (w.size() == 5)
            target = {coordinate(w[2]), coordinate(w[3]), coordinate(w[4])};
        else
            fail("usage: walk OBJECT x y z  or  walk OBJECT at OTHER");
        if (std::string problem = walkTo(engine, *walker, target, dt_); !problem.empty()) fail(problem);
    } else if (verb == "look") {
        need(3, 3, "look YAW PITCH");
        eh::FirstPersonController* walker = controller();
        eh::SceneObject& player = walker->object();
        float pitch = walker->camera ? walker->camera->localEulerAngles().x : 0.0f;
        // Brings the camera's angle to the signed form the script uses: 350 becomes -10. Without a
        // camera the pitch counts as 0.
        if (pitch > 180.0f) pitch -= 360.0f;
        // The script gives absolute angles, but look takes changes. remainder picks the short way
        // round: from -170 to 170 is 340, which becomes a turn of -20.
        walker->look(std::remainder(coordinate(w[1]) - eh::yawOf(player.rotation()), 360.0f),
                     coordinate(w[2]) - pitch);
        stepFrames(1);
    } else if (verb == "keypad") {
        need(2, 2, "keypad TEXT");
        engine.keyboard().open(w[1]);
    } else if (verb == "type" || verb == "done") {
        if (!engine.keyboard().isOpen()) fail("the numeric keyboard is not open");
        if (verb == "done") {
            need(1, 1, "done");
            engine.keyboard().pressDone();
        } else {
            need(2, 2, "type DIGITS  or  type {QUERY}");
            // A query's value is typed as a player reads it off the screen, e.g. the note's code.
            bool read = w[1].size() > 2 && w[1].front() == '{' && w[1].back() == '}';
            // The braces are cut off and the rest is run as a query. "{}" is too short to count as
            // one and fails the digit check below.
            std::string digits = read ? query(w[1].substr(1, w[1].size() - 2)) : w[1];
            if (digits.find_first_not_of("0123456789") != std::string::npos)
                fail(read ? w[1] + " reads \"" + digits + "\", not digits" : "type takes digits only");
            engine.keyboard().type(digits);
        }
    } else if (verb == "store") {
        need(3, 3, "store KEY VALUE");
        auto v = number(w[2]);
        if (!v || *v != std::floor(*v) || *v < INT32_MIN || *v > INT32_MAX) fail("store takes a 32-bit whole number");
        game_.store().setInt(w[1], static_cast<int>(*v));
        // Flushed at once, so that a "saved" query on the next line need not wait for the game to
        // save.
        game_.store().flush();
    } else if (verb == "set") {
        need(3, 3, "set CLASS.FIELD VALUE  or  set OBJECT.CLASS.FIELD VALUE");
        // The number of parts chooses the target: two for a class-level variable or an object's
        // active state, three for a field of one object's component. A dot inside an object's name
        // would therefore be taken as a separator.
        std::vector<std::string> parts = split(w[1], '.');
        const eh::Registry& registry = gameRegistry();
        std::string problem;
        // A class of that name comes first here, so a class-level variable called active stays
        // within reach. query does it the other way round and looks for an object first.
        if (parts.size() == 2 && parts[1] == "active" && !registry.find(parts[0])) {
            if (w[2] != "true" && w[2] != "false") fail("set OBJECT.active needs true or false");
            object(parts[0]).setActive(w[2] == "true");
        } else if (parts.size() == 2) {
            const eh::ComponentType* type = registry.find(parts[0]);
            const eh::ClassVarInfo* var = type ? type->classVar(parts[1]) : nullptr;
            if (!var) fail("no class-level variable " + w[1]);
            // The text is read according to the variable's kind; if that fails, problem says why
            // and nothing is set.
            auto v = eh::fromText(var->kind, w[2], problem);
            if (!v) fail(w[1] + ": " + problem);
            var->set(*v);
        } else if (parts.size() == 3) {
            eh::SceneObject& o = object(parts[0]);
            const eh::ComponentType* type = registry.find(parts[1]);
            const eh::FieldInfo* field = type ? type->field(parts[2]) : nullptr;
            if (!field) fail("no field " + parts[1] + "." + parts[2]);
            eh::Component* c = componentOf(o, *type);
            if (!c) fail("\"" + parts[0] + "\" has no " + parts[1]);
            auto v = eh::fromText(field->kind, w[2], problem);
            if (!v) fail(w[1] + ": " + problem);
            field->set(*c, *v);
        } else {
            fail("usage: set CLASS.FIELD VALUE  or  set OBJECT.CLASS.FIELD VALUE");
        }
    } else if (verb == "screenshot") {
        need(2, 2, "screenshot FILE");
        if (std::string problem = host_.screenshot(engine, w[1]); !problem.empty()) fail(problem);
    } else if (verb == "key" || verb == "touch" || verb == "click" || verb == "mouse") {
        if (std::string problem = host_.input(w); !problem.empty()) fail(problem);
    } else if (verb == "print" || verb == "expect") {
        // "store" and "saved" take a key as their second word. In "expect store runs == 3" the
        // query is words 1 and 2, and the comparison stands at word 3.
        std::size_t query_words = w.size() > 1 && (w[1] == "store" || w[1] == "saved") ? 2 : 1;
        if (w.size() < 1 + query_words) fail("usage: " + verb + " QUERY");
        std::string q = query_words == 2 ? w[1] + " " + w[2] : w[1];
        std::string actual = query(q);
        if (verb == "print") {
            if (w.size() != 1 + query_words) fail("usage: print QUERY");
            // Flushed, so that whoever reads the run's output sees each line when it happens.
            out_ << q << " = " << actual << std::endl;
            return;
        }
        std::size_t op_at = 1 + query_words;
        // A comparison has two words after the query, or four with a tolerance: "expect P.yaw ==
        // 90 ~ 0.5" has op_at 2 and six words.
        if (w.size() != op_at + 2 && !(w.size() == op_at + 4 && w[op_at + 2] == "~"))
            fail("usage: expect QUERY == VALUE [~ TOLERANCE] (or !=, <, >)");
        const std::string& op = w[op_at];
        const std::string& expected = w[op_at + 1];
        if (op != "==" && op != "!=" && op != "<" && op != ">") fail("unknown comparison " + op);
        std::optional<double> tolerance;
        if (w.size() == op_at + 4) {
            tolerance = number(w[op_at + 3]);
            if (!tolerance || *tolerance < 0) fail("tolerance must be a number, not " + w[op_at + 3]);
        }
        // Both sides are compared as numbers only if they are lists of the same length; otherwise
        // their texts have to match exactly. A position is written in quotes, as "1 0 2.5", to
        // stay one word.
        auto want = numbers(expected);
        auto got = numbers(actual);
        bool holds;
        if (want && got && want->size() == got->size()) {
            if (op == "<" || op == ">") {
                if (want->size() != 1) fail(op + " compares single numbers");
                holds = op == "<" ? got->front() < want->front() : got->front() > want->front();
            } else {
                // The expected numbers are cut up again because their spelling matters. All of
                // them passed as numbers, so there is no quote or # among them and written lines
                // up with want.
                std::vector<std::string> written = scenarioWords(expected);
                // A yaw is an angle: 180 and -179.5 lie half a degree apart.
                bool angle = q.ends_with(".yaw");
                bool equal = true;
                for (std::size_t i = 0; i < want->size(); ++i) {
                    // Without a given tolerance each number has its own: "3" must match exactly,
                    // while "3.0" also accepts 3.0005.
                    double tol = tolerance ? *tolerance : writtenAsInteger(written[i]) ? 0.0 : 0.001;
                    double apart = (*got)[i] - (*want)[i];
                    if (angle) apart = std::remainder(apart, 360.0);
                    equal = equal && std::abs(apart) <= tol;
                }
                // For != the result is turned round, so one number outside its tolerance is enough
                // to make it hold.
                holds = (op == "==") == equal;
            }
        } else {
            if (op == "<" || op == ">") fail(op + " needs numbers on both sides; got \"" + actual + "\"");
            holds = (op == "==") == (actual == expected);
        }
        if (!holds) fail("expected " + q + " " + op + " \"" + expected + "\", got \"" + actual + "\"");
    } else {
        fail("unknown command \"" + verb + "\"");
    }
}

// Gives a value as the text that print shows and expect compares. Fixed words are tried first,
// then the store prefixes, then the dotted forms; what fits none of them fails the line.
std::string ScenarioRunner::query(const std::string& q) {
    eh::Engine& engine = game_.engine();
    eh::Scene& scene = engine.scene();
    if (q == "scene") return scene.name();
    if (q == "time") return numberText(engine.time());
    // An open keyboard with nothing typed gives an empty text, which keeps it apart from "closed".
    if (q == "keypad") return engine.keyboard().isOpen() ? engine.keyboard().text() : "closed";
    if (q == "played") {
        std::string names;
        for (auto& n : engine.audio().takePlayed()) names += (names.empty() ? "" : " ") + n;
        return names;
    }
    if (q.rfind("store ", 0) == 0) return std::to_string(game_.store().getInt(q.substr(6), 0));
    if (q.rfind("saved ", 0) == 0) {
        std::string key = q.substr(6);
        // A text and not a number, so that expecting a number fails with "unsaved" in its message
        // while the key is still pending.
        if (game_.store().pending(key)) return "unsaved";
        return std::to_string(game_.store().getInt(key, 0));
    }

    std::vector<std::string> parts = split(q, '.');
    // From here on parts[0] and parts[1] exist, and parts[2] does whenever there are not exactly
    // two.
    if (parts.size() < 2 || parts.size() > 3) fail("unknown query \"" + q + "\"");
    const eh::Registry& registry = gameRegistry();
    eh::SceneObject* o = parts[0].find('/') != std::string::npos ? scene.find(parts[0]) : scene.findByName(parts[0]);
    if (!o) {
        const eh::ComponentType* type = registry.find(parts[0]);
        // A class-level variable has just two parts; a three-part query needs an object in the
        // scene.
        const eh::ClassVarInfo* var = type && parts.size() == 2 ? type->classVar(parts[1]) : nullptr;
        if (!var) fail("no object or class-level variable \"" + q + "\" in scene " + scene.name());
        return eh::toText(var->get());
    }
    const std::string& what = parts[1];
    if (parts.size() == 2) {
        if (what == "active") return o->activeInHierarchy() ? "true" : "false";
        if (what == "position") return vecText(o->position());
        if (what == "yaw") return numberText(eh::yawOf(o->rotation()));
        if (what == "parent") return o->parent() ? o->parent()->name() : "none";
        if (what == "playing") {
            auto* sound = o->get<eh::AudioSource>();
            if (!sound) fail("\"" + parts[0] + "\" has no sound");
            return sound->isPlaying() ? "true" : "false";
        }
        if (what == "caption") {
            auto* button = o->get<eh::Button>();
            if (!button) fail("\"" + parts[0] + "\" is not a button");
            auto* label = o->getInChildren<eh::TextLabel>(true);
            if (!label) fail("button \"" + parts[0] + "\" has no caption label");
            return label->text();
        }
        if (what == "text") {
            // Only a label on the object itself counts here, whereas caption searches with
            // getInChildren from the button.
            auto* label = o->get<eh::TextLabel>();
            if (!label) fail("\"" + parts[0] + "\" has no text label");
            return label->text();
        }
        // An object may share its name with a class: fall back to the class-level variable.
        const eh::ComponentType* type = registry.find(parts[0]);
        if (const eh::ClassVarInfo* var = type ? type->classVar(what) : nullptr) return eh::toText(var->get());
        fail("unknown query \"" + q + "\"");
    }
    // The length has to be tested too, since find would also accept "xy" or an empty part. The
    // letter less 'x' is the index: x gives 0, y gives 1 and z gives 2.
    if (what == "position" && parts[2].size() == 1 && std::string("xyz").find(parts[2]) != std::string::npos)
        return numberText(o->position()[parts[2][0] - 'x']);
    const eh::ComponentType* type = registry.find(what);
    const eh::FieldInfo* field = type ? type->field(parts[2]) : nullptr;
    if (!field) fail("no field " + what + "." + parts[2]);
    if (eh::Component* c = componentOf(*o, *type)) return eh::toText(field->get(*c));
    fail("\"" + parts[0] + "\" has no " + what);
}
