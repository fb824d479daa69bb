/*
 * Builds a fixed-size dialog positioned in twips and fills it from ReadTextFileStart. The file is
 * read up to a limit, its line endings are normalised for the view, and the wrap mode is chosen
 * from the longest stretch without whitespace. A notice under the frame appears only when the read
 * was cut. DisplayFile loads and then runs the dialog modally, while load fills it without showing
 * it.
 */
#include "DisplayDialogBox.h"

#include "Module.h"
#include "Twips.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace velmora::cipher {

namespace {

// CR LF, and a lone CR or LF, each end a line of the view.
QString forView(QString text)
{
    // CR LF must be replaced first. Otherwise the next line would turn its CR and its LF into two
    // breaks, so "a\r\nb" would become "a\n\nb" instead of "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}


// The longest stretch without a blank. Wrapping such a stretch at word boundaries costs time that
// grows with the square of its length (seconds for a few hundred thousand characters of one
// encrypted line), so a text holding a long one is wrapped anywhere instead.
qsizetype longestUnbrokenRun(const QString &text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        // Any whitespace, line breaks included, resets the count, so "ab cd" gives 2.
        run = c.isSpace() ? 0 : run + 1;
        longest = qMax(longest, run);
    }
    return longest;
}

// Beyond this many characters without a blank, the view wraps anywhere instead of at word
// boundaries.
constexpr qsizetype LongestWordWrappedRun = 8192;

} // namespace

DisplayDialogBox::DisplayDialogBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("DisplayDialogBox"));
    setWindowTitle(QStringLiteral("Affichage du texte en clair/texte chiffré"));
    setFixedSize(twipsSize(9510, 6720));

    m_frame = new QGroupBox(QStringLiteral("Texte en clair/texte chiffré"), this);
    m_frame->setObjectName(QStringLiteral("fFrame"));
    m_frame->setAccessibleName(m_frame->title());
    m_frame->setGeometry(twipsRect(120, 120, 9255, 5985));

    m_text = new QPlainTextEdit(m_frame);
    m_text->setObjectName(QStringLiteral("tText"));
    m_text->setAccessibleName(m_frame->title());
    m_text->setGeometry(twipsRect(120, 240, 9015, 5655));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setTabChangesFocus(true);

    m_cutNotice = new QLabel(this);
    m_cutNotice->setObjectName(QStringLiteral("lCutNotice"));
    m_cutNotice->setGeometry(twipsRect(120, 6240, 7920, 345));
    m_cutNotice->setWordWrap(true);
    m_cutNotice->setTextFormat(Qt::PlainText);
    m_cutNotice->hide();

    m_close = new QPushButton(QStringLiteral("&Fermer"), this);
    m_close->setObjectName(QStringLiteral("bClose"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    m_close->setGeometry(twipsRect(8160, 6240, 1215, 345));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog is centred on the primary screen's free area; without a screen it keeps its
    // default place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void DisplayDialogBox::load(const QString &path, qint64 limit)
{
    // At most limit bytes are read; start.cut and start.fileSize tell whether the file was longer
    // and by how much.
    const TextFileStart start = ReadTextFileStart(path, limit);
    const QString text = forView(start.text);
    const bool longStretch = longestUnbrokenRun(text) > LongestWordWrappedRun;
    // The mode is set before the text, so the text is laid out with that mode from the start.
    m_text->setWordWrapMode(longStretch ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setPlainText(text);
    if (start.cut) {
        // Both numbers use the locale's digit grouping, for example the limit 524288 and the
        // file's whole size.
        m_cutNotice->setText(QStringLiteral("Fichier trop long pour être affiché en entier : seuls les %1 premiers "
                                            "octets (sur %2) sont affichés.")
                                 .arg(QLocale().toString(limit), QLocale().toString(start.fileSize)));
        m_cutNotice->setAccessibleName(m_cutNotice->text());
    }
    // Visibility is set on every load, so loading a short file after a cut one hides the old
    // notice.
    m_cutNotice->setVisible(start.cut);
    m_close->setFocus();
}

void DisplayDialogBox::DisplayFile(const QString &path)
{
    load(path);
    // exec blocks until the dialog is closed; "&Fermer" accepts it.
    exec();
}

} // namespace velmora::cipher
