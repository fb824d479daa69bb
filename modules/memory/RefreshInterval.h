#pragma once
// The refresh choice of the slider (0 to 16): the timer interval and the text that names it.
#include <QString>

namespace velmora::memory {

inline constexpr int SliderMinimum = 0;
inline constexpr int SliderMaximum = 16;
inline constexpr int SliderStart = 1;

// Milliseconds between refreshes; 0 means no refresh (the timer stops).
[[nodiscard]] int refreshInterval(int sliderValue);
[[nodiscard]] QString refreshText(int sliderValue);

} // namespace velmora::memory
