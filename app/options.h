// The command line of escape-house.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string scene = "splash";
    std::filesystem::path data_dir;
    std::filesystem::path run;
    // The scenario of `run` plays in the window.
    bool window = false;
    // The window's scenario plays its sounds on the sound device, as the game does.
    bool sound = false;
    // The window's size in points.
    int width = 1280, height = 720;
    // In the window: a PNG of it at the first frame whose game time reaches screenshot_at, then exit.
    std::filesystem::path screenshot;
    std::optional<double> screenshot_at;
    bool check_scenes = false;
    // A top view of one level of the house, written as a PNG; then exit.
    std::filesystem::path floor_plan;
    std::string level = "ground";
    bool quiet = false;
    // Seeded runs of random play with checks after every frame, from `seed` on (headless).
    bool soak = false;
    long runs = 1;
    double minutes = 10.0;
    // The play-through bot from the first scene (headless): it escapes, or with `caught` is caught every day.
    bool autoplay = false;
    bool caught = false;
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a message for the person who typed it.
Options parseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;
