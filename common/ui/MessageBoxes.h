#pragma once
// The seam for message boxes. Windows ask through it; the programs show real boxes, tests script
// the answers and read back the exact text, caption, icon and buttons.
#include <QString>

class QWidget;

namespace velmora {

enum class MessageIcon { None, Error, Exclamation, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString text; // as the program builds it, line breaks as CR LF
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The preselected button; when it is not one of the buttons, the first button is.
    MessageAnswer defaultButton = MessageAnswer::Ok;
    // Captions that say what the OK and Cancel buttons do ("&Enregistrer quand même"); empty: the
    // standard "OK" and "Annuler".
    QString okCaption{};
    QString cancelCaption{};
};

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(QWidget *parent, const MessageRequest &request) = 0;
};

// "Erreur :", two line breaks, then the message: the error form of the launcher and of several modules.
[[nodiscard]] QString errorText(const QString &message);

class QtMessageBoxes final : public MessageBoxes
{
public:
    MessageAnswer show(QWidget *parent, const MessageRequest &request) override;
};

} // namespace velmora
