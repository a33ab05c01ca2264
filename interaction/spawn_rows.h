// Where the pickaxe, the note with the safe code and key voti1 may lie at the start of a day; row 1 first.
#pragma once

#include <array>

#include "platform/core/math.h"

// The pickaxe's sixth row lies on the pallet in the cellar's north-east corner.
inline const std::array<eh::Vec3, 10> kKirkaRows{{
    {438.555f, 318.306f, 1023.1f},
    {441.397f, 316.292f, 1020.1f},
    {438.571f, 316.147f, 1020.95f},
    {440.3f, 315.582f, 1026.95f},
    {438.728f, 315.582f, 1025.05f},
    {443.524f, 315.582f, 1025.2f},
    {440.466f, 318.333f, 1018.96f},
    {440.152f, 319.158f, 1011.92f},
    {435.379f, 319.181f, 1012.14f},
    {432.923f, 319.182f, 1019.92f},
}};

// Rows 1 and 6 are the same point, so it comes up twice as often.
inline const std::array<eh::Vec3, 10> kSalakoodRows{{
    {435.5f, 318.33f, 1013.4f},
    {436.35f, 318.33f, 1013.2f},
    {440.39f, 318.33f, 1013.2f},
    {446.92f, 318.33f, 1016.4f},
    {443.66f, 318.33f, 1018.6f},
    {435.5f, 318.33f, 1013.4f},
    {446.8f, 318.29f, 1025.1f},
    {447.87f, 318.29f, 1022.3f},
    {432.61f, 315.49f, 1022.5f},
    {437.6f, 315.49f, 1025.1f},
}};

inline const std::array<eh::Vec3, 17> kVoti1Rows{{
    {435.735f, 318.271f, 1015.87f},
    {433.007f, 319.161f, 1021.47f},
    {434.901f, 318.28f, 1021.47f},
    {432.212f, 318.282f, 1021.446f},
    {440.402f, 318.28f, 1015.83f},
    {440.477f, 318.28f, 1012.08f},
    {435.511f, 318.285f, 1012.08f},
    {436.902f, 319.133f, 1012.08f},
    {432.202f, 319.113f, 1009.71f},
    {435.382f, 318.286f, 1009.042f},
    {436.345f, 318.271f, 1008.354f},
    {434.389f, 318.271f, 1018.76f},
    {430.492f, 318.271f, 1019.49f},
    {427.024f, 318.271f, 1019.78f},
    {435.349f, 319.162f, 1012.09f},
    {440.091f, 319.15f, 1012.09f},
    {440.139f, 319.157f, 1009.7f},
}};
