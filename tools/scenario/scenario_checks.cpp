// `print`, `expect` and `wait ... until`: a query's value shown, or compared with a value written out or read
// by another query.
#include <cmath>
#include <optional>
#include <ostream>

#include "tools/scenario/scenario.h"
#include "tools/scenario/scenario_commands.h"
#include "tools/scenario/scenario_line.h"
#include "tools/scenario/scenario_values.h"

namespace {

struct QueryWords {
    std::string query;
    std::size_t words;
};

// The query at word `at`: `store KEY` and `saved KEY` take two words, the others one.
QueryWords queryAt(const ScenarioLine& l, std::size_t at) {
    if (l.size() <= at) l.usage();
    if (l[at] != "store" && l[at] != "saved") return {l[at], 1};
    if (l.size() < at + 2) l.usage();
    return {l[at] + " " + l[at + 1], 2};
}

// `{QUERY}` names another query, whose value is compared.
std::optional<std::string> bracedQuery(const std::string& word) {
    if (word.size() < 3 || word.front() != '{' || word.back() != '}') return std::nullopt;
    return word.substr(1, word.size() - 2);
}

bool holds(const ScenarioLine& l, const std::string& query, const std::string& op, const std::string& actual,
           const std::string& expected, bool written, std::optional<double> tolerance) {
    auto want = scenarioNumbers(expected);
    auto got = scenarioNumbers(actual);
    if (!want || !got || want->size() != got->size()) {
        if (op == "<" || op == ">") l.fail(op + " needs numbers on both sides; got \"" + actual + "\"");
        return (op == "==") == (actual == expected);
    }
    if (op == "<" || op == ">") {
        if (want->size() != 1) l.fail(op + " compares single numbers");
        return op == "<" ? got->front() < want->front() : got->front() > want->front();
    }
    std::vector<std::string> words = scenarioWords(expected);
    // A yaw is an angle: 180 and -179.5 lie half a degree apart.
    bool angle = query.ends_with(".yaw");
    bool equal = true;
    for (std::size_t i = 0; i < want->size(); ++i) {
        // Only a number written in the script as an integer means "exactly"; a query's value may be a float
        // that happens to print as one.
        double tol = tolerance ? *tolerance : written && writtenAsInteger(words[i]) ? 0.0 : 0.001;
        double apart = (*got)[i] - (*want)[i];
        if (angle) apart = std::remainder(apart, 360.0);
        equal = equal && std::abs(apart) <= tol;
    }
    return (op == "==") == equal;
}

}  // namespace

void printCommand(ScenarioLine& l) {
    auto [query, words] = queryAt(l, 1);
    if (l.size() != 1 + words) l.usage();
    // Flushed, so that whoever reads the run's output sees each line when it happens.
    l.out() << query << " = " << l.query(query) << std::endl;
}

eh::Outcome comparison(ScenarioLine& l, std::size_t at) {
    auto [query, words] = queryAt(l, at);
    std::size_t op_at = at + words;
    if (l.size() != op_at + 2 && !(l.size() == op_at + 4 && l[op_at + 2] == "~")) l.usage();
    std::string actual = l.query(query);
    const std::string& op = l[op_at];
    const std::string& written = l[op_at + 1];
    if (op != "==" && op != "!=" && op != "<" && op != ">") l.fail("unknown comparison " + op);
    std::optional<double> tolerance;
    if (l.size() == op_at + 4) {
        tolerance = scenarioNumber(l[op_at + 3]);
        if (!tolerance || *tolerance < 0) l.fail("tolerance must be a number, not " + l[op_at + 3]);
    }
    std::optional<std::string> other = bracedQuery(written);
    std::string expected = other ? l.query(*other) : written;
    if (holds(l, query, op, actual, expected, !other, tolerance)) return eh::Outcome::ok();
    std::string wanted = other ? written + " = \"" + expected + "\"" : "\"" + expected + "\"";
    return eh::Outcome::failed("expected " + query + " " + op + " " + wanted + ", got \"" + actual + "\"");
}

void expectCommand(ScenarioLine& l) {
    if (eh::Outcome met = comparison(l, 1); !met) l.fail(met.why());
}
