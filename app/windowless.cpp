// The window's way in for a build that has none: the scenario runner under node.
#include <iostream>

#include "app/windowed.h"

namespace {

int noWindow() {
    std::cerr << "escape-house: this build has no window; use --headless or --run FILE\n";
    return 1;
}

}  // namespace

int playWindowed(Game&, const Options&) {
    return noWindow();
}

int runWindowedScenario(Game&, const Options&, std::istream&) {
    return noWindow();
}

std::unique_ptr<eh::WebOpener> windowWebOpener() {
    return std::make_unique<eh::RecordingWebOpener>();
}
