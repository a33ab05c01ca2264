/*
 * Adds four component types to the registry, tying each type name and field name to a class and
 * its member. The keys are separate from the C++ names: "text" is bound to text_.
 */
#include "platform/core/platform_components.h"

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"

namespace eh {

void registerPlatformComponents(Registry& registry) {
    registry.add<Canvas>("Canvas").field("enabled", &Canvas::enabled);
    registry.add<Button>("Button").field("anchor", &Button::anchor).field("size", &Button::size);
    registry.add<TextLabel>("TextLabel")
        .field("text", &TextLabel::text_)
        .field("anchor", &TextLabel::anchor)
        .field("size", &TextLabel::size)
        .field("colour", &TextLabel::colour);
    // Only the public settings are registered; the private playing state is left out.
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("length", &AudioSource::length)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume);
}

}  // namespace eh
