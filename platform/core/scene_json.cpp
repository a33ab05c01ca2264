#include "platform/core/scene_json.h"

#include <fstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/core/scene_loader.h"

namespace eh {
namespace {

// Builds the document as nlohmann's parser would, with three differences: nesting past kMaxJsonNesting is
// refused before it is built, so is a key that comes twice in one object, and an object's keys are found
// through a hash map, where the ordered map's own search made a file with many objects take quadratic time.
class Builder {
  public:
    explicit Builder(const std::string& file) : file_(file) {}
    SceneJson take() { return std::move(root_); }

    bool null() { return put(nullptr); }
    bool boolean(bool b) { return put(b); }
    bool number_integer(SceneJson::number_integer_t n) { return put(n); }
    bool number_unsigned(SceneJson::number_unsigned_t n) { return put(n); }
    bool number_float(SceneJson::number_float_t n, const std::string&) { return put(n); }
    bool string(std::string& s) { return put(std::move(s)); }
    bool binary(SceneJson::binary_t& b) { return put(SceneJson::binary(std::move(b))); }
    bool start_object(std::size_t) { return open(SceneJson::object()); }
    bool start_array(std::size_t) { return open(SceneJson::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Open& o = open_.back();
        // The ordered map's vector, whose own operations do no search.
        auto& members =
            static_cast<SceneJson::object_t::Container&>(o.value->get_ref<SceneJson::object_t&>());
        auto [seen, added] = o.keys.try_emplace(name, members.size());
        o.key = std::move(name);
        // nlohmann's parser would keep the last value silently, and an edit made to the first would be lost.
        if (!added) throw SceneError(file_, pointer(), "this key comes twice in the same object");
        members.emplace_back(o.key, nullptr);
        slot_ = &members[seen->second].second;
        return true;
    }

    [[noreturn]] bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();  // "[json.exception.parse_error.101] parse error at line ..."
        throw SceneError(file_, "", "damaged JSON: " + what.substr(what.find(']') + 2));
    }

  private:
    struct Open {
        SceneJson* value;
        std::string key;  // of an object: the member being read
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Where the next value goes: the root, the next element of an array or the member just named.
    SceneJson* slot() {
        if (open_.empty()) return &root_;
        SceneJson& top = *open_.back().value;
        if (!top.is_array()) return slot_;
        top.push_back(nullptr);
        return &top.back();
    }

    bool put(SceneJson value) {
        *slot() = std::move(value);
        return true;
    }

    bool open(SceneJson value) {
        SceneJson* at = slot();
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonNesting))
            throw SceneError(
                file_, pointer(),
                "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels of [ ] and { }");
        *at = std::move(value);
        open_.push_back({at, {}, {}});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    // The JSON pointer of the value being read.
    std::string pointer() const {
        std::string p;
        for (const Open& o : open_)
            p = pointerTo(p, o.value->is_array() ? std::to_string(o.value->size() - 1) : o.key);
        return p;
    }

    const std::string& file_;
    SceneJson root_;
    std::vector<Open> open_;
    SceneJson* slot_ = nullptr;
};

std::string readText(const std::filesystem::path& path, const std::string& shown) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        throw SceneError(shown, "", "cannot be read; is the game's scenes folder complete?");
    if (!std::filesystem::is_regular_file(status)) throw SceneError(shown, "", "is not a file");
    auto tooLarge = [&] {
        return SceneError(
            shown, "",
            "larger than the " + std::to_string(kMaxSceneFileBytes) + " bytes a scene file may have");
    };
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxSceneFileBytes) throw tooLarge();
    std::ifstream in(path, std::ios::binary);
    // One byte more than the size taken tells a file that has grown since.
    std::string text(ec ? kMaxSceneFileBytes + 1 : size + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in.is_open() || in.bad()) throw SceneError(shown, "", "cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSceneFileBytes) throw tooLarge();
    return text;
}

}  // namespace

SceneJson readSceneJson(const std::filesystem::path& path, const std::string& shown) {
    std::string text = readText(path, shown);
    Builder builder(shown);
    SceneJson::sax_parse(text, &builder);
    return builder.take();
}

std::string pointerTo(const std::string& base, std::string_view key) {
    std::string escaped;
    for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return base + "/" + escaped;
}

}  // namespace eh
