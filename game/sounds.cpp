#include "game/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "game/captions.h"

namespace eh {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A tiny generator of our own: the standard library's distributions may differ between builds, and every
// clip must come out the same on every run.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * 0.5 * (next() + 1.0); }

  private:
    std::uint32_t state_;
};

// Seeds each clip from its name, so variants of one sound differ and a clip never depends on another.
std::uint32_t seedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Straight lines through (seconds, value) points, flat beyond the ends: pitch glides and envelopes.
class Curve {
  public:
    Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    double operator()(double t) const {
        if (t <= points_.front().first) return points_.front().second;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            auto [t1, v1] = points_[i];
            if (t < t1) {
                auto [t0, v0] = points_[i - 1];
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
            }
        }
        return points_.back().second;
    }

  private:
    std::vector<std::pair<double, double>> points_;
};

// A two-pole band-pass that rings at `centre` Hz; the higher `q`, the narrower and the longer it rings.
class Resonator {
  public:
    Resonator(double centre, double q) {
        double w = kTwoPi * std::min(centre, 0.45 * kClipRate) / kClipRate;
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0_ * x + s1_;
        s1_ = s2_ - a1_ * y;
        s2_ = -b0_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_, a1_, a2_;
    double s1_ = 0.0, s2_ = 0.0;
};

// One ringing mode of a body excited by friction: wood for a door, rubber for a shoe.
struct Mode {
    double freq, q, gain;
};

// A clip being made: float samples that the building blocks add into, finished into 16-bit.
class Synth {
  public:
    Synth(double seconds, std::string_view name)
        : out_(static_cast<std::size_t>(seconds * kClipRate + 0.5)), rng_(seedOf(name)) {}
    Rng& rng() { return rng_; }

    // A sine rising over `attack` and then dying away by a factor e every `decay` seconds; its pitch starts
    // at `drop` times `freq` and settles to it, as a struck body does.
    void partial(double start, double freq, double amp, double decay, double drop = 1.0,
                 double attack = 0.002) {
        // The decay and the glide are kept by multiplying each sample, far cheaper than exp() every time.
        double phase = 0.0, env = 1.0, glide = drop - 1.0;
        const double fall = std::exp(-1.0 / (decay * kClipRate)), settle = fall * fall;
        std::size_t first = index(start);
        for (std::size_t i = first; i < out_.size(); ++i, env *= fall, glide *= settle) {
            double t = static_cast<double>(i - first) / kClipRate;
            if (t > attack && env < 1e-4) break;
            out_[i] += static_cast<float>(amp * std::min(1.0, t / attack) * env * std::sin(phase));
            phase += kTwoPi * freq * (1.0 + glide) / kClipRate;
            if (phase > kTwoPi) phase -= kTwoPi;
        }
    }

    // A burst of noise through a resonance: the contact of an impact, a slap, a puff.
    void burst(double start, double amp, double decay, double centre, double q) {
        Resonator r(centre, q);
        // Run on past the noise so that the resonance's own ring is kept.
        double ring = 7.0 * q / (0.5 * kTwoPi * centre);
        double env = 1.0;
        const double fall = std::exp(-1.0 / (decay * kClipRate));
        std::size_t first = index(start);
        for (std::size_t i = first; i < out_.size(); ++i, env *= fall) {
            double t = static_cast<double>(i - first) / kClipRate;
            if (t > 7.0 * decay + ring) break;
            out_[i] += static_cast<float>(amp * r(std::min(1.0, t / 0.0005) * env * rng_.next()));
        }
    }

    // Friction: the surfaces stick and slip `rate(t)` times a second, and every slip rings the modes. At tens
    // of slips a second it is a creak; at hundreds, a squeak. `jitter` unevens the slips.
    void stickSlip(const std::function<double(double)>& rate, const Curve& level, double jitter,
                   std::initializer_list<Mode> modes) {
        std::vector<double> slips(out_.size(), 0.0);
        double phase = 0.0, stretch = 1.0;
        for (std::size_t i = 0; i < slips.size(); ++i) {
            double t = static_cast<double>(i) / kClipRate;
            phase += rate(t) * stretch / kClipRate;
            if (phase < 1.0) continue;
            phase -= 1.0;
            slips[i] = level(t) * rng_.between(0.6, 1.0);
            stretch = 1.0 + jitter * rng_.next();
        }
        for (const Mode& m : modes) {
            Resonator r(m.freq, m.q);
            for (std::size_t i = 0; i < slips.size(); ++i)
                out_[i] += static_cast<float>(m.gain * r(slips[i]));
        }
    }

    // Fades the last `fade` seconds to nothing, so no clip ends on a click, and scales the loudest sample to
    // `peak` of full scale.
    Clip finish(double peak, double fade = 0.02) {
        std::size_t n = std::min(out_.size(), static_cast<std::size_t>(fade * kClipRate));
        for (std::size_t k = 0; k < n; ++k)
            out_[out_.size() - 1 - k] *= static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * k / n));
        float loudest = 0.0f;
        for (float x : out_) loudest = std::max(loudest, std::abs(x));
        double scale = loudest > 0.0f ? peak * 32767.0 / loudest : 0.0;
        Clip clip;
        clip.samples.reserve(out_.size());
        for (float x : out_) clip.samples.push_back(static_cast<std::int16_t>(std::lround(x * scale)));
        return clip;
    }

  private:
    std::size_t index(double seconds) const {
        return std::min(out_.size(), static_cast<std::size_t>(seconds * kClipRate));
    }

    std::vector<float> out_;
    Rng rng_;
};

Clip chime() {
    Synth s(2.5, "chime");
    // Two soft strikes a fifth apart. A bell's partials are not harmonics, which is what makes it a bell;
    // a slightly detuned twin of the lowest one gives the slow shimmer.
    const double ratio[] = {1.0, 1.004, 2.0, 2.76, 4.07, 5.43};
    const double level[] = {1.0, 0.35, 0.45, 0.3, 0.15, 0.08};
    const double decay[] = {1.0, 1.1, 0.65, 0.45, 0.3, 0.2};
    for (auto [start, freq, amp] : {std::tuple{0.0, 659.3, 1.0}, {0.18, 987.8, 0.7}})
        for (int k = 0; k < 6; ++k) s.partial(start, freq * ratio[k], amp * level[k], decay[k], 1.0, 0.006);
    return s.finish(0.5, 0.5);
}

// Each door of the house creaks its own way: its length, how fast its hinge sticks and slips, how fast
// that wavers, and the size of the leaf that rings.
struct Door {
    std::string_view name;
    double seconds, slowest, fastest, waver, size;
};
constexpr Door kDoors[] = {
    {"door_creak", 1.5, 45, 170, 3.1, 1.0},   {"door_creak2", 1.4, 60, 220, 4.3, 0.88},
    {"door_creak3", 1.55, 35, 140, 2.2, 1.1}, {"door_creak4", 1.45, 50, 260, 5.0, 0.8},
    {"door_creak5", 1.6, 40, 120, 1.7, 1.22},
};

Clip creak(const Door& d) {
    Synth s(d.seconds, d.name);
    double len = d.seconds, span = d.fastest - d.slowest;
    auto speed = [&](double lo, double hi) { return d.slowest + span * s.rng().between(lo, hi); };
    // The hinge binds and frees as the leaf swings: the slip rate climbs, sags and climbs again.
    Curve contour{{0.0, d.slowest},
                  {0.25 * len, speed(0.6, 1.0)},
                  {0.5 * len, speed(0.2, 0.6)},
                  {0.75 * len, speed(0.5, 1.0)},
                  {len, d.slowest}};
    auto rate = [&](double t) { return contour(t) * (1.0 + 0.3 * std::sin(kTwoPi * d.waver * t)); };
    Curve level{{0.0, 0.0},       {0.12 * len, 0.8}, {0.3 * len, 1.0},
                {0.7 * len, 0.9}, {0.92 * len, 0.5}, {len, 0.0}};
    s.stickSlip(
        rate, level, 0.04,
        {{480 / d.size, 9, 1.0}, {1150 / d.size, 7, 0.7}, {2450 / d.size, 6, 0.4}, {160 / d.size, 3, 0.5}});
    return s.finish(0.6);
}

// The doctor's rubber soles on the floorboards: a fast glide of the slip rate through a rubbery ring.
Clip rubberSqueak(std::string_view name, double seconds, const Curve& rate, const Curve& level, double ring) {
    Synth s(seconds, name);
    s.stickSlip(rate, level, 0.01, {{ring, 5, 1.0}, {ring * 1.9, 4, 0.4}, {ring * 0.4, 1, 0.6}});
    return s.finish(0.55);
}

Clip heartbeat() {
    Synth s(1.0, "heartbeat");
    // Lub, then a higher, softer dub, then quiet to the end so the loop seam is silent. The second harmonic
    // lets small speakers carry a beat that is mostly below what they can play.
    for (auto [start, freq, amp] : {std::tuple{0.02, 48.0, 1.0}, {0.29, 58.0, 0.75}}) {
        s.partial(start, freq, amp, 0.085, 1.6, 0.006);
        s.partial(start, 2.0 * freq, 0.3 * amp, 0.05, 1.6, 0.006);
        s.burst(start, 0.3 * amp, 0.02, 180, 0.8);
    }
    return s.finish(0.8);
}

Clip hit() {
    Synth s(0.8, "hit");
    // A body blow: a deep thump whose pitch sags, a dull slap, nothing bright.
    s.partial(0.0, 55, 1.0, 0.16, 2.2, 0.003);
    s.partial(0.0, 140, 0.35, 0.07, 1.5);
    s.burst(0.0, 0.7, 0.045, 400, 0.7);
    s.burst(0.0, 0.2, 0.02, 1200, 1.0);
    return s.finish(0.85);
}

// A small metal thing landing: a ring of bright partials at each bounce, each bounce softer and sooner.
Clip clink() {
    Synth s(0.4, "clink");
    const double metal[] = {2650, 3920, 5310, 6980};
    for (auto [start, amp] : {std::pair{0.0, 1.0}, {0.07, 0.45}, {0.12, 0.25}, {0.155, 0.12}}) {
        // The key lands on a different edge each time.
        double tilt = s.rng().between(0.97, 1.03);
        for (int k = 0; k < 4; ++k)
            s.partial(start, metal[k] * tilt, amp * (1.0 - 0.18 * k), 0.11 / (1.0 + 0.6 * k), 1.0, 0.0005);
        s.burst(start, 0.4 * amp, 0.004, 5000, 1.0);
    }
    return s.finish(0.6, 0.06);
}

Clip thud() {
    Synth s(0.6, "thud");
    // The axe on the floorboards: a wooden thump, a faint ring of the head, then the handle coming down.
    s.partial(0.0, 70, 1.0, 0.11, 1.6);
    s.burst(0.0, 0.8, 0.035, 300, 1.2);
    s.burst(0.0, 0.25, 0.01, 1500, 1.5);
    s.partial(0.0, 1870, 0.06, 0.09);
    s.partial(0.0, 2930, 0.04, 0.06);
    s.partial(0.13, 95, 0.3, 0.06, 1.4);
    s.burst(0.13, 0.3, 0.02, 600, 1.5);
    return s.finish(0.85);
}

Clip stickFall() {
    Synth s(1.0, "stick_fall");
    // A stick bouncing to rest: ever quicker, ever softer knocks, its two ends ringing a little differently.
    double start = 0.0, gap = 0.17, amp = 1.0;
    for (int k = 0; k < 8; ++k) {
        double freq = (k % 2 ? 780.0 : 1020.0) * s.rng().between(0.92, 1.08);
        s.burst(start, 0.6 * amp, 0.004, 2500, 1.0);
        s.partial(start, freq, 0.5 * amp, 0.035);
        s.partial(start, freq * 2.3, 0.25 * amp, 0.02);
        s.burst(start, 0.4 * amp, 0.01, freq * 0.45, 4.0);
        start += gap * s.rng().between(0.85, 1.15);
        gap *= 0.72;
        amp *= 0.68;
    }
    return s.finish(0.75);
}

Clip unlock() {
    Synth s(0.7, "unlock");
    auto click = [&](double start, double amp, double pitch) {
        s.burst(start, 0.5 * amp, 0.002, 4000 * pitch, 1.2);
        for (double r : {1.0, 1.47, 1.93})
            s.partial(start, 2300 * pitch * r, 0.4 * amp / r, 0.025, 1.0, 0.0005);
    };
    // The key takes up the slack, the bolt grinds against its spring, then drops home and settles.
    click(0.04, 0.5, 1.35);
    s.stickSlip([](double) { return 190.0; },
                {{0.0, 0.0}, {0.08, 0.0}, {0.12, 0.25}, {0.28, 0.35}, {0.31, 0.0}}, 0.5,
                {{3100, 8, 3.0}, {1700, 6, 1.5}});
    click(0.33, 1.0, 0.7);
    s.partial(0.33, 160, 0.35, 0.03, 1.3);
    click(0.37, 0.3, 0.9);
    return s.finish(0.7);
}

Clip softClick() {
    Synth s(0.06, "click");
    s.burst(0.002, 1.0, 0.003, 2000, 1.0);
    s.partial(0.002, 1600, 0.5, 0.008);
    return s.finish(0.15, 0.01);
}

Clip squeak() {
    return rubberSqueak("squeak", 0.35, {{0.0, 750}, {0.3, 1150}, {0.35, 1100}},
                        {{0.0, 0.0}, {0.03, 1.0}, {0.25, 0.8}, {0.35, 0.0}}, 2200);
}

Clip squeak1() {
    return rubberSqueak("squeak1", 0.5, {{0.0, 1300}, {0.2, 900}, {0.45, 1050}, {0.5, 1000}},
                        {{0.0, 0.0}, {0.04, 0.7}, {0.2, 1.0}, {0.4, 0.6}, {0.5, 0.0}}, 2800);
}

// Two steps: the sole squeaks, lifts and squeaks again.
Clip squeak2() {
    return rubberSqueak("squeak2", 0.45, {{0.0, 600}, {0.18, 900}, {0.24, 800}, {0.45, 1000}},
                        {{0.0, 0.0},
                         {0.02, 1.0},
                         {0.16, 0.8},
                         {0.19, 0.0},
                         {0.24, 0.0},
                         {0.26, 0.9},
                         {0.42, 0.7},
                         {0.45, 0.0}},
                        1800);
}

struct Maker {
    std::string_view name;
    Clip (*make)();
};
// The splash's chime first: the sound output makes the clips in this order, and it is the first one heard.
constexpr Maker kMakers[] = {
    {"chime", chime},
    {"door_creak", [] { return creak(kDoors[0]); }},
    {"door_creak2", [] { return creak(kDoors[1]); }},
    {"door_creak3", [] { return creak(kDoors[2]); }},
    {"door_creak4", [] { return creak(kDoors[3]); }},
    {"door_creak5", [] { return creak(kDoors[4]); }},
    {"squeak", squeak},
    {"squeak1", squeak1},
    {"squeak2", squeak2},
    {"heartbeat", heartbeat},
    {"hit", hit},
    {"clink", clink},
    {"thud", thud},
    {"stick_fall", stickFall},
    {"unlock", unlock},
};

std::vector<std::string_view> namesOf() {
    std::vector<std::string_view> names;
    for (const Maker& m : kMakers) names.push_back(m.name);
    return names;
}

}  // namespace

const std::vector<std::string_view>& clipNames() {
    static const std::vector<std::string_view> names = namesOf();
    return names;
}

const ClipSet& gameSounds() {
    static const ClipSet sounds{clipNames(), synthesise, clipCaptions()};
    return sounds;
}

Clip synthesise(std::string_view name) {
    for (const Maker& m : kMakers)
        if (m.name == name) return m.make();
    return softClick();
}

}  // namespace eh
