/*
 * Turns a MessageRequest into a modal QMessageBox and maps the clicked button back to a
 * MessageAnswer. show converts the icon through qtIcon and the button set through buttonsOf. It
 * relabels each standard button with French text or the request's own OK and Cancel captions,
 * picks the default and escape buttons, runs the box, then reads the answer from the button that
 * was clicked. errorText builds the shared error wording on its own.
 */
#include "MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace velmora {

QString errorText(const QString &message)
{
    return QStringLiteral("Erreur :\r\n\r\n") + message;
}

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // MessageIcon::None leaves the switch here, as does any value outside the enumerators.
    return QMessageBox::NoIcon;
}

struct ButtonChoice
{
    MessageAnswer answer;
    QMessageBox::StandardButton standard;
    const char *text;
};

// The list order is the order the buttons are added, and the first entry is the fallback default;
// for example, YesNoCancel gives Yes, No, Cancel.
QList<ButtonChoice> buttonsOf(MessageButtons buttons)
{
    const ButtonChoice ok{MessageAnswer::Ok, QMessageBox::Ok, "OK"};
    const ButtonChoice cancel{MessageAnswer::Cancel, QMessageBox::Cancel, "Annuler"};
    const ButtonChoice yes{MessageAnswer::Yes, QMessageBox::Yes, "&Oui"};
    const ButtonChoice no{MessageAnswer::No, QMessageBox::No, "&Non"};
    switch (buttons) {
    case MessageButtons::Ok:
        return {ok};
    case MessageButtons::OkCancel:
        return {ok, cancel};
    case MessageButtons::YesNo:
        return {yes, no};
    case MessageButtons::YesNoCancel:
        return {yes, no, cancel};
    }
    // Reached only for a value outside the four enumerators.
    return {ok};
}

} // namespace

MessageAnswer QtMessageBoxes::show(QWidget *parent, const MessageRequest &request)
{
    QMessageBox box(parent);
    box.setWindowTitle(request.caption);
    box.setIcon(qtIcon(request.icon));
    box.setTextFormat(Qt::PlainText);
    QString text = request.text;
    // Qt::PlainText is set and the CR LF pairs the program builds become bare LF, so each pair is
    // passed as a single line feed.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);

    const QList<ButtonChoice> choices = buttonsOf(request.buttons);
    QPushButton *defaultButton = nullptr;
    for (const ButtonChoice &choice : choices) {
        QPushButton *button = box.addButton(choice.standard);
        QString caption = QString::fromUtf8(choice.text);
        // Only OK and Cancel take the request's captions; Yes and No always keep "&Oui" and
        // "&Non".
        if (choice.answer == MessageAnswer::Ok && !request.okCaption.isEmpty())
            caption = request.okCaption;
        else if (choice.answer == MessageAnswer::Cancel && !request.cancelCaption.isEmpty())
            caption = request.cancelCaption;
        button->setText(caption);
        if (choice.answer == request.defaultButton)
            defaultButton = button;
        // Escape answers Cancel when there is one; a lone OK also takes Escape. YesNo therefore
        // has no escape button.
        if (choice.answer == MessageAnswer::Cancel || choices.size() == 1)
            box.setEscapeButton(button);
    }
    // A defaultButton that is not among the choices, such as Cancel with YesNo, leaves
    // defaultButton null, so the first choice's button is preselected.
    box.setDefaultButton(defaultButton ? defaultButton : qobject_cast<QPushButton *>(box.button(choices.first().standard)));
    box.exec();

    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonChoice &choice : choices)
        if (choice.standard == clicked)
            return choice.answer;
    // Closed without a button (only possible when an escape button exists).
    return choices.size() == 1 ? choices.first().answer : MessageAnswer::Cancel;
}

} // namespace velmora
