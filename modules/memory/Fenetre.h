#pragma once
// Fenetre, the memory monitor's window.
//
// Timer1 refreshes the nine labels and six bars from one reading of the memory status
// (MemoryReport) at the interval that Slider1 selects (RefreshInterval): moving the thumb changes
// the text of Label10 at once, setting a value changes the interval (value 16 stops the timer and
// leaves the last figures). The first refresh comes one interval after the window opens. A refresh
// only rewrites what changed, so the real-time setting stays light and Qt merges the repaints; a
// reading whose megabyte figures are those already shown builds no text at all.
#include "MemoryReport.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace velmora {
class MemoryStatus;
}

namespace velmora::memory {

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    explicit Fenetre(MemoryStatus &status, QWidget *parent = nullptr);

    // Timer tick: reads the status once and rewrites the texts and bars.
    void refresh();

    [[nodiscard]] QLabel *label(int index) const { return m_labels[index - 1]; } // Label1 to Label10
    [[nodiscard]] QProgressBar *progressBar(int index) const { return m_bars[index - 1]; }
    [[nodiscard]] QSlider *slider1() const { return m_slider; }
    [[nodiscard]] QTimer *timer1() const { return m_timer; }
    [[nodiscard]] QPushButton *command1() const { return m_close; }

private:
    void applyInterval();
    void applyText(int value);

    MemoryStatus &m_status;
    std::array<QLabel *, 10> m_labels{};
    std::array<QProgressBar *, 6> m_bars{};
    QSlider *m_slider;
    QTimer *m_timer;
    QPushButton *m_close;
    std::optional<MemoryReport> m_shown; // the figures of the last refresh
};

} // namespace velmora::memory
