#include "flow/unsaved_escapes.h"

#include "flow/escape_tally.h"
#include "platform/store/store.h"

std::string unsavedEscapeWarning(const eh::Store& store) {
    // A save that has merely not been tried yet is no news.
    if (!store.pending(kEscapeCountKey) || store.trouble().empty()) return {};
    return "This escape could not be saved: " + store.trouble();
}

std::string unsavedAtExit(eh::Store& store) {
    const long long escapes = store.unsavedRaise(kEscapeCountKey);
    eh::Outcome kept = store.finish();
    if (kept) return {};
    if (escapes <= 0) return "progress could not be saved: " + kept.why();
    return std::to_string(escapes) + (escapes == 1 ? " escape" : " escapes") +
           " could not be saved: " + kept.why();
}
