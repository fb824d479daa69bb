/*
 * Builds the suite's about box. aboutTexts assembles the title, product line, version and licence
 * text, with CR LF pairs marking the line breaks. The dialog constructor places a banner, a logo,
 * four plain-text labels, a separator and an Ok button at fixed twip rectangles. It then fills the
 * labels from those texts, passing each through forDisplay. Closing the box hides it without
 * deleting the object.
 */
#include "AboutBox.h"

#include "SuiteFont.h"
#include "SuiteIdentity.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace velmora::launcher {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Replaces every CR LF pair with a lone line feed, so "a\r\nb" becomes "a\nb". A bare CR or a bare
// LF is left unchanged.
QString forDisplay(QString text)
{
    return text.replace(CrLf, QStringLiteral("\n"));
}

// Plain-text format keeps characters such as "<" in the texts from being read as markup. Word wrap
// lets long text flow down inside its fixed rectangle instead of being cut at the right edge.
QLabel *transparentLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

AboutTexts aboutTexts(int major, int minor, int revision)
{
    AboutTexts t;
    t.title = SuiteName;
    t.productName = QStringLiteral("Velmora Kestrel for Microsoft® Windows® 95/98/Me/NT/2000/XP");
    t.version = QStringLiteral("Version : %1.%2.0.%3").arg(major).arg(minor).arg(revision);
    t.description = QStringLiteral("Licence d'utilisation :") + CrLf + t.title +
                    QStringLiteral(" est un logiciel gratuit, fourni tel quel et sans garantie. Vous pouvez "
                                   "le copier et le distribuer librement.") +
                    CrLf + CrLf + QStringLiteral("Remerciements :") + CrLf +
                    QStringLiteral("Un grand merci à tous ceux qui ont participé de près ou de loin à "
                                   "l'élaboration de ") +
                    t.title + QStringLiteral(".") + CrLf + CrLf + QStringLiteral("Testeurs : ") + CrLf +
                    QStringLiteral("Camille Roux, Julien Marchand, Élodie Fabre, Sophie Lemaire, ...") +
                    CrLf + CrLf + QStringLiteral("Système de mise à jour automatique (Velmora Skyloft) :") +
                    CrLf + QStringLiteral("Velmora Skyloft © 2005-2026 Velmora Software.");
    t.developer = QStringLiteral("Velmora Kestrel © 2005-2026 Velmora Software") + CrLf +
                  QStringLiteral("Tous droits réservés.");
    return t;
}

Aideaproposde::Aideaproposde(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Aideaproposde"));
    setWindowTitle(QStringLiteral("Aide à propos de..."));
    // The fixed size matches the twip rectangles below, which lay the children out absolutely with
    // no layout manager to adapt them.
    setFixedSize(twipsSize(6225, 5715));
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *banner = new HeaderBanner(this);
    banner->setGeometry(twipsRect(0, 0, 6225, 1125));

    auto *logo = new PictureBox(QStringLiteral(":/velmora/pictures/logo.png"), this);
    logo->setObjectName(QStringLiteral("Icône"));
    logo->setToolTip(QStringLiteral("Velmora Logo"));
    logo->setGeometry(twipsRect(240, 1320, 540, 540));

    m_nom = transparentLabel(this, "Nom", twipsRect(1050, 1320, 4635, 435));
    QFont bold = font();
    // The name's point size is the designed size times interfaceScale() rather than the dialog
    // font's own size.
    bold.setPointSizeF(DesignedFontPoints * interfaceScale());
    bold.setBold(true);
    m_nom->setFont(bold);
    m_version = transparentLabel(this, "Version", twipsRect(1050, 1860, 3885, 225));
    m_description = transparentLabel(this, "Description", twipsRect(1050, 2160, 4605, 2970));

    auto *separator = new SeparatorLine(this);
    separator->setGeometry(twipsRect(165, 5160, 5895, 30));

    m_developer = transparentLabel(this, "Développeur", twipsRect(240, 5280, 4485, 555));

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("Ok"));
    m_ok->setAccessibleName(QStringLiteral("Ok"));
    m_ok->setGeometry(twipsRect(4800, 5280, 1215, 345));
    m_ok->setDefault(true);
    // With default and autoDefault set, Enter presses Ok wherever the focus rests in the box.
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Escape closes a QDialog through reject(); the box has nothing to cancel, so both end alike.

    const AboutTexts texts = aboutTexts(VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_REVISION);
    m_nom->setText(forDisplay(texts.productName));
    m_version->setText(forDisplay(texts.version));
    m_description->setText(forDisplay(texts.description));
    m_developer->setText(forDisplay(texts.developer));
    m_ok->setFocus();

    // Centred on the screen where the desktop lets a program place its windows; the launcher gives
    // the box a transient parent for the desktops that place windows themselves.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace velmora::launcher
