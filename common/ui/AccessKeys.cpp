/*
 * Strips '&' markers from captions and takes access keys away from buttons and labels whose marked
 * letter clashes with a menu-bar entry. The menu keys are gathered first; only then are matching
 * buttons and buddy labels changed.
 */
#include "AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QSet>

namespace velmora {

namespace {

// The letter marked by "&" in a caption, in upper case, or a null character.
QChar accessKey(const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return {};
    return QChar(key[0].key()).toUpper();
}

} // namespace

// A single '&' is dropped and "&&" becomes '&': "Save && &Quit" gives "Save & Quit", and a
// trailing lone '&' vanishes.
QString withoutAccessKey(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text.append(u'&');
            else
                continue;
            // Skips the second '&' so it is not read as a new marker.
            ++i;
            continue;
        }
        text.append(caption[i]);
    }
    return text;
}

void giveMenusTheirAccessKeys(QWidget *window)
{
    QSet<QChar> menuKeys;
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (const QAction *menu : bar->actions())
            if (const QChar key = accessKey(menu->text()); !key.isNull())
                menuKeys.insert(key);
    if (menuKeys.isEmpty())
        return;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (menuKeys.contains(accessKey(button->text())))
            button->setShortcut(QKeySequence());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() && menuKeys.contains(accessKey(label->text())))
            label->setBuddy(nullptr);
}

} // namespace velmora
