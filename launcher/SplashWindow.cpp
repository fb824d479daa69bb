#include "SplashWindow.h"

#include "SuiteWidgets.h"
#include "TransientParent.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace velmora::launcher {

const QString SplashWindow::LabelText = QStringLiteral("Chargement en cours...   Veuillez patienter...");

SplashWindow::SplashWindow(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QString());
    setFixedSize(twipsSize(9510, 3825));

    // A dense screen gets the picture drawn at twice the size. At a large desktop font on an ordinary
    // screen the stored pixels are enlarged instead: decoding the larger picture would cost the
    // start-up a twentieth of its time, for a window shown a moment.
    const bool highDensity = devicePixelRatioF() > 1.0;
    auto *image = new PictureBox(highDensity ? QStringLiteral(":/velmora/pictures/splash@2x.jpg")
                                             : QStringLiteral(":/velmora/pictures/splash.ppm"),
                                 this);
    image->setObjectName(QStringLiteral("Image"));
    image->setGeometry(twipsRect(-45, -8, 9600, 3840));

    m_label->setObjectName(QStringLiteral("Label"));
    m_label->setText(LabelText);
    m_label->setAccessibleName(LabelText);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setAutoFillBackground(false);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    // Right-aligned over the picture: when the suite font needs more room than the designed width,
    // the label grows to the left and its text keeps its place.
    QRect place = twipsRect(6360, 3600, 3135, 255);
    const int needed = m_label->fontMetrics().horizontalAdvance(LabelText) + 2;
    if (needed > place.width())
        place.setLeft(place.right() + 1 - needed);
    m_label->setGeometry(place);
    m_label->raise();

    // Centred on the screen where the desktop lets a program place its windows; elsewhere the
    // transient parent has the splash placed over the launcher's window.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (owner)
        setTransientParent(this, owner);
}

} // namespace velmora::launcher
