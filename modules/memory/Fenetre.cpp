/*
 * Builds the fixed-size memory monitor window and keeps its figures current. The constructor
 * places ten labels, six bars, a separator, the slider and the close button. It then ties the
 * slider to the Label10 text and to applyInterval, which starts or stops the timer and sets the
 * thread's timer slack. Each timer tick calls refresh: one read of MemoryStatus becomes a
 * MemoryReport, which is dropped when it equals m_shown, the report last written. Otherwise every
 * label and bar is rewritten, with texts and tooltips set only where they differ.
 */
#include "Fenetre.h"
#include "AccessKeys.h"

#include "MemoryReport.h"
#include "RefreshInterval.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegion>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <sys/prctl.h>

namespace velmora::memory {

namespace {

// Child label for one line of figures: text drawn from the top-left corner, never read as rich
// text, and a translucent background.
QLabel *transparentLabel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Accessible name and text move together and are only touched when the text really differs, so an
// unchanged figure costs one string comparison.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text) {
        label->setText(text);
        label->setAccessibleName(text);
    }
}

} // namespace

// A fixed-size window with a title bar, system menu and close button, and no minimize or maximize
// hint.
Fenetre::Fenetre(MemoryStatus &status, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_status(status)
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(QStringLiteral("MemGauge"));
    // All geometry goes through twipsSize and twipsRect, so every size and position below is in
    // the same unit as these 6225 × 6810.
    setFixedSize(twipsSize(6225, 6810));

    auto *banner = new HeaderBanner(this);
    banner->setGeometry(twipsRect(0, 0, 6225, 1125));

    // Labels are 255 tall, so some reach into the bar below: Label2 spans 1560 to 1815 while
    // ProgressBar1 starts at 1800. Bars are created after the labels and so are stacked above
    // them.
    const int labelTops[9] = {1200, 1560, 2160, 2880, 3240, 3840, 4560, 4920, 5520};
    for (int i = 0; i < 9; ++i)
        m_labels[i] = transparentLabel(this, QStringLiteral("Label%1").arg(i + 1), twipsRect(120, labelTops[i], 5655, 255));
    const int barTops[6] = {1800, 2400, 3480, 4080, 5160, 5760};
    for (int i = 0; i < 6; ++i) {
        auto *bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar%1").arg(i + 1));
        bar->setGeometry(twipsRect(120, barTops[i], 6015, 255));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        m_bars[i] = bar;
    }

    // A label ends one pixel inside the bar below it, which is drawn over it: that strip is left
    // out of the label, so that a new text repaints the label alone and not the bar as well.
    for (int i = 0; i < 9; ++i) {
        QRegion shown(m_labels[i]->rect());
        for (const QProgressBar *bar : m_bars)
            shown -= QRegion(bar->geometry().translated(-m_labels[i]->pos()));
        // Only labels that overlap a bar get a mask. Label1 ends at 1455, before any bar, and
        // keeps none.
        if (shown != QRegion(m_labels[i]->rect()))
            m_labels[i]->setMask(shown);
    }

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("Image2"));
    // Starts 45 left of the window and is 6315 wide against the window's 6225, so the line runs
    // past both edges.
    separator->setGeometry(twipsRect(-45, 6120, 6315, 30));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setGeometry(twipsRect(120, 6240, 2055, 495));
    m_slider->setRange(SliderMinimum, SliderMaximum);
    m_slider->setValue(SliderStart);
    // A page step of 1 makes a click on the groove move one notch, the same as an arrow key.
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    // The value is set when the thumb is released; while it moves only the text follows it.
    m_slider->setTracking(false);
    m_slider->setToolTip(QStringLiteral(
        "Sélecteur de fréquence de mise à jour des informations. (Remarque : La modification de la fréquence de mise "
        "à jour n'est prise en compte qu'à la fin du cycle de mise à jour en cours.)"));
    m_slider->setAccessibleName(QStringLiteral("Sélecteur de fréquence de mise à jour des informations."));

    // Label10 is created after the masking loop, which only covers the first nine labels; it sits
    // to the right of the slider and wraps its longer texts.
    m_labels[9] = transparentLabel(this, QStringLiteral("Label10"), twipsRect(2280, 6240, 2535, 495));
    m_labels[9]->setWordWrap(true);
    m_labels[9]->setToolTip(QStringLiteral("Fréquence de mise à jour des informations sélectionnée."));
    // setValue(SliderStart) ran before any connection, so the starting text must be written by
    // hand here.
    applyText(m_slider->value());

    m_close = new QPushButton(QStringLiteral("&Fermer"), this);
    m_close->setObjectName(QStringLiteral("Command1"));
    // The accessible name is the caption without its access key marker.
    m_close->setAccessibleName(withoutAccessKey(m_close->text()));
    m_close->setGeometry(twipsRect(4920, 6360, 1215, 345));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The timer has no interval yet: the applyInterval call below starts it, so the first tick,
    // and the first figures, come one interval after construction.
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) { applyText(value); });
    // With tracking off, this fires when the thumb is released, and at once for keyboard or groove
    // changes.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // A value set by the keyboard or a click on the groove moves no thumb: its text follows too.
        applyText(value);
        applyInterval();
    });
    applyInterval();

    // Centres the window in the primary screen's available area; without a screen it keeps its
    // default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Fenetre::applyText(int value)
{
    setTextIfChanged(m_labels[9], refreshText(value));
}

void Fenetre::applyInterval()
{
    // Slider 0 gives 1 ms, 16 gives 0, and 1 to 15 give that many seconds.
    const int interval = refreshInterval(m_slider->value());
    // 0 puts the thread's default slack back.
    ::prctl(PR_SET_TIMERSLACK, interval == 1 ? RealTimeTimerSlackNs : 0UL, 0UL, 0UL, 0UL);
    // An interval of 0 stops the timer without clearing anything, so the last figures stay on
    // screen.
    if (interval <= 0) {
        m_timer->stop();
        return;
    }
    m_timer->start(interval);
}

void Fenetre::refresh()
{
    // Exactly one read of the status per tick; all texts and bars come from this one report.
    const MemoryReport report(m_status.read());
    // The texts and bars follow from the figures alone: the same figures would rewrite every one
    // of them to what it already holds.
    if (m_shown && *m_shown == report)
        return;
    m_shown = report;
    const auto bar = [&](int index) {
        QProgressBar *b = m_bars[index - 1];
        b->setValue(report.barValue(index));
        // The tooltip is built from the value the bar actually holds after setValue, not from the
        // report.
        const QString tip = MemoryReport::barToolTip(index, b->value());
        if (b->toolTip() != tip)
            b->setToolTip(tip);
    };
    const auto label = [&](int index) { setTextIfChanged(m_labels[index - 1], report.labelText(index)); };
    // Labels and bars are written in their top-to-bottom order on the window: Label1 at 1200,
    // Label2 at 1560, ProgressBar1 at 1800, and so on down to ProgressBar6 at 5760.
    label(1);
    label(2);
    bar(1);
    label(3);
    bar(2);
    label(4);
    label(5);
    bar(3);
    label(6);
    bar(4);
    label(7);
    label(8);
    bar(5);
    label(9);
    bar(6);
}

} // namespace velmora::memory
