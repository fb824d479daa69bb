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

// The real-time setting asks for a tick every millisecond and the system delivers them at its own
// timer resolution: while it is chosen, the window's thread lets the system delay its wake-ups by up
// to a sixty-fourth of a second (its timer slack; the classic system clock tick), so that ticks are
// merged with the system's other wake-ups. Each wake-up of a program costs far more than the
// refresh itself (tens of microseconds on a virtual machine: 3 % of a core at a thousand a second);
// sixty-four refreshes a second still change the figures as fast as a screen shows them. The other
// settings keep the thread's default slack.
inline constexpr unsigned long RealTimeTimerSlackNs = 15'625'000;

} // namespace velmora::memory
