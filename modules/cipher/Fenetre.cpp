/*
 * The main window. The constructor lays out its controls in twips, names them for accessibility
 * from the label captions or from the button captions without their access key, chains the tab
 * order and connects each button to its handler. Encrypt and Decrypt go through runCommand: it
 * runs the checks, asks for confirmation of a weak passphrase on strong-format encryption, then
 * has runInBackground run the cipher on a worker thread. Meanwhile a local event loop keeps the
 * window live, and setWorking disables the controls and shows Stop. m_stop and m_closeAfterWork
 * link the running work to Stop, Escape and closing the window. Messages and file dialogs go
 * through m_services.
 */
#include "Fenetre.h"
#include "AccessKeys.h"

#include "DisplayDialogBox.h"
#include "FileDialogs.h"
#include "FileOpeningProblem.h"
#include "FileNameLabel.h"
#include "MessageBoxes.h"
#include "OneLineValidator.h"
#include "Module.h"
#include "PassphraseStrength.h"
#include "ThreadedProgress.h"
#include "ProgressBarReceiver.h"
#include "SuiteWidgets.h"
#include "Twips.h"
#include "WindowsText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QValidator>

#include <thread>

namespace velmora::cipher {

namespace {

const QString FileFilter = QStringLiteral("Fichiers à chiffrer/déchiffrer (*.cfd)|*.cfd|Fichiers texte (*.txt)|*.txt|"
                                          "Fichiers chiffrés age (*.age)|*.age");
// Only the strong format's entry gives a name typed without extension one of its own.
const QStringList DestinationSuffixes = {QString(), QString(), QStringLiteral("age")};

// The accessible name of a control named by a label: the label's caption without its colon.
QString withoutColon(const QString &caption)
{
    // Only a final " :" is removed, so "Texte :" gives "Texte".
    QString name = caption;
    if (name.endsWith(QStringLiteral(" :")))
        name.chop(2);
    return name;
}

} // namespace

Fenetre::Fenetre(Services services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(ProgramTitle);
    setFixedSize(twipsSize(9510, 6825));
    // displayFile can be replaced. By default each call opens a new modal DisplayDialogBox that
    // lives only for that call.
    displayFile = [this](const QString &path) {
        DisplayDialogBox box(this);
        box.DisplayFile(path);
    };

    auto *header = new HeaderBanner(this);
    header->setObjectName(QStringLiteral("iHeader"));
    header->setGeometry(twipsRect(-45, 0, 9600, 1125));

    QLabel *text = addLabel("lText", QStringLiteral("Texte :"), {120, 1200});
    m_in = new QPlainTextEdit(this);
    m_in->setObjectName(QStringLiteral("tIn"));
    m_in->setAccessibleName(withoutColon(text->text()));
    m_in->setToolTip(QStringLiteral("Entrez ou collez le texte à enregistrer dans un fichier."));
    m_in->setGeometry(twipsRect(120, 1440, 9240, 1125));
    m_in->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of inserting a tab character, so the field does not trap
    // keyboard navigation.
    m_in->setTabChangesFocus(true);
    text->setBuddy(m_in);

    m_save = addButton("bSave", QStringLiteral("&Enregistrer le texte dans un fichier..."),
                       twipsRect(120, 2640, 2895, 345));

    QLabel *key = addLabel("lKey", QStringLiteral("Clé de chiffrement/déchiffrement :"), {120, 3120});
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("tKey"));
    m_key->setAccessibleName(withoutColon(key->text()));
    m_key->setToolTip(QStringLiteral("Entrez ici la clé de chiffrement/déchiffrement (Remarque : Plus la clé est "
                                     "longue et complexe, plus le chiffrement sera sûr.)"));
    m_key->setGeometry(twipsRect(120, 3360, 9255, 285));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setValidator(new OneLineValidator(m_key));
    m_key->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
    key->setBuddy(m_key);

    QLabel *source = addLabel("lSourceFile", QStringLiteral("Fichier source :"), {120, 3720});
    m_sourceName = new FileNameLabel(this);
    m_sourceName->setObjectName(QStringLiteral("lSourceFileName"));
    m_sourceName->setAccessibleName(withoutColon(source->text()));
    m_sourceName->setGeometry(twipsRect(120, 3960, 9255, 255));
    m_selectSource = addButton("bSelectSourceFile", QStringLiteral("&Sélectionner..."), twipsRect(120, 4320, 1215, 345));
    m_displaySource = addButton("bDisplaySourceFile", QStringLiteral("&Afficher..."), twipsRect(1440, 4320, 1215, 345));

    QLabel *destination = addLabel("lDestinationFile", QStringLiteral("Fichier de destination :"), {120, 4800});
    m_destinationName = new FileNameLabel(this);
    m_destinationName->setObjectName(QStringLiteral("lDestinationFileName"));
    m_destinationName->setAccessibleName(withoutColon(destination->text()));
    m_destinationName->setGeometry(twipsRect(120, 5040, 9255, 255));
    m_selectDestination =
        addButton("bSelectDestinationFile", QStringLiteral("&Sélectionner..."), twipsRect(120, 5400, 1215, 345));
    m_displayDestination =
        addButton("bDisplayDestinationFile", QStringLiteral("&Afficher..."), twipsRect(1440, 5400, 1215, 345));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbProgressBar"));
    m_progress->setAccessibleName(QStringLiteral("Progression"));
    m_progress->setGeometry(twipsRect(120, 5880, 9255, 255));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("iSeparator"));
    separator->setGeometry(twipsRect(-45, 6240, 9600, 30));

    m_encrypt = addButton("bEncrypt", QStringLiteral("&Chiffrer"), twipsRect(4200, 6360, 1215, 345));
    m_decrypt = addButton("bDecrypt", QStringLiteral("&Déchiffrer"), twipsRect(5520, 6360, 1215, 345));
    m_clearAll = addButton("bClearAll", QStringLiteral("&Effacer tout"), twipsRect(6840, 6360, 1215, 345));
    m_close = addButton("bClose", QStringLiteral("&Fermer"), twipsRect(8160, 6360, 1215, 345));
    // Shown in the free place of the bottom row while work runs.
    m_stopButton = addButton("bStop", QStringLiteral("A&rrêter"), twipsRect(120, 6360, 1215, 345));
    // Hidden until work starts; setWorking shows it and gives it a focus policy.
    m_stopButton->hide();
    m_stopButton->setFocusPolicy(Qt::NoFocus); // out of the tab order while hidden
    connect(m_stopButton, &QPushButton::clicked, this, [this] { stopWork(); });
    // Escape calls stopWork, which does nothing when no work runs.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { stopWork(); });

    // Each control is chained to the one before it, from the key to the save button.
    const QList<QWidget *> tabOrder = {m_key,          m_in,          m_encrypt,         m_decrypt,
                                       m_clearAll,     m_close,       m_displaySource,   m_selectSource,
                                       m_selectDestination, m_displayDestination, m_save};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(m_save, &QPushButton::clicked, this, [this] { bSave_Click(); });
    connect(m_selectSource, &QPushButton::clicked, this, [this] { bSelectSourceFile_Click(); });
    connect(m_selectDestination, &QPushButton::clicked, this, [this] { bSelectDestinationFile_Click(); });
    // The path is read when the button is clicked, so the display always shows the file chosen
    // last.
    connect(m_displaySource, &QPushButton::clicked, this, [this] {
        if (displayFile)
            displayFile(m_sourceName->path());
    });
    connect(m_displayDestination, &QPushButton::clicked, this, [this] {
        if (displayFile)
            displayFile(m_destinationName->path());
    });
    connect(m_encrypt, &QPushButton::clicked, this, [this] { bEncrypt_Click(); });
    connect(m_decrypt, &QPushButton::clicked, this, [this] { bDecrypt_Click(); });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { bClearAll_Click(); });
    // Closing goes through closeEvent, so a close during work is put off until the work has
    // stopped.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // load sets the empty starting state, as "&Effacer tout" does later.
    load();
}

QPushButton *Fenetre::addButton(const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(withoutAccessKey(caption));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QLabel *Fenetre::addLabel(const char *name, const QString &caption, const QPoint &position)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->move(twips(position.x()), twips(position.y()));
    // Sized to its caption, with the room the suite font's accents and descenders need.
    label->resize(label->sizeHint().width() + 4, qMax(label->sizeHint().height(), label->fontMetrics().height()) + 2);
    return label;
}

QPushButton *Fenetre::button(const QString &name) const
{
    // Looks up a button by object name; the result is null when no button has that name.
    return findChild<QPushButton *>(name);
}

void Fenetre::load()
{
    // With both captions back to "Aucun", the display buttons are disabled and the focus goes back
    // to the key.
    m_displaySource->setEnabled(false);
    m_displayDestination->setEnabled(false);
    m_key->clear();
    m_sourceName->setPath(NoFileCaption);
    m_destinationName->setPath(NoFileCaption);
    m_in->clear();
    m_key->setFocus();
}

void Fenetre::bClearAll_Click()
{
    load();
}

void Fenetre::bSelectSourceFile_Click()
{
    const std::optional<QString> path =
        m_services.dialogs.openFile(this, {QStringLiteral("Sélection du fichier source..."), FileFilter, 1, QString(),
                                           QString(), FileDialogFlags::Open});
    // A cancelled dialog leaves the current source unchanged.
    if (!path)
        return;
    setSourceFile(*path);
}

void Fenetre::setSourceFile(const QString &path)
{
    m_sourceName->setPath(path);
    m_displaySource->setEnabled(true);
}

void Fenetre::openSourceFromCommandLine(const QString &path)
{
    // The path is made absolute so the caption is a full path. A problem reported by
    // fileOpeningProblem is shown as an error, and the source stays as it was.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const QString problem = fileOpeningProblem(absolute); !problem.isEmpty()) {
        error(errorText(fileNotOpenedMessage(absolute, problem)));
        return;
    }
    setSourceFile(absolute);
}

void Fenetre::bSelectDestinationFile_Click()
{
    const std::optional<QString> path =
        m_services.dialogs.saveFile(this, {QStringLiteral("Sélection du fichier de destination..."), FileFilter, 1,
                                           QStringLiteral("Destination"), QString(), FileDialogFlags::Save,
                                           DestinationSuffixes});
    if (!path)
        return;
    // The destination is only named here; nothing is checked or written until a command runs.
    m_destinationName->setPath(*path);
    m_displayDestination->setEnabled(true);
}

QString Fenetre::textToStore() const
{
    // The lines of a several-line field end with CR LF; the raw text keeps no-break spaces.
    QString text = m_in->document()->toRawText();
    // Both separators become CR LF, so every line break of the field is stored as CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void Fenetre::bSave_Click()
{
    if (m_in->document()->isEmpty()) {
        information(QStringLiteral("Veuillez entrer le texte à enregistrer dans un fichier."));
        return;
    }
    const QString text = textToStore();
    qsizetype badIndex = -1;
    // The conversion is only a check here: WriteTextFile receives the text itself.
    if (!toWindows1252(text, &badIndex)) {
        // Nothing is changed silently: the character is named and selected.
        const qsizetype length = text.at(badIndex).isHighSurrogate() ? 2 : 1;
        information(QStringLiteral("Le texte contient un caractère qui ne peut pas être enregistré dans un fichier "
                                   "texte : « %1 ».\r\n\r\nVeuillez le remplacer ou le supprimer.")
                        .arg(text.mid(badIndex, length)));
        // Each CR LF of the stored text stands for one line break of the field.
        const qsizetype inField = badIndex - text.left(badIndex).count(QStringLiteral("\r\n"));
        QTextCursor cursor(m_in->document());
        cursor.setPosition(int(inField));
        cursor.setPosition(int(inField + length), QTextCursor::KeepAnchor);
        m_in->setTextCursor(cursor);
        m_in->setFocus();
        return;
    }
    const std::optional<QString> path =
        m_services.dialogs.saveFile(this, {QStringLiteral("Enregistrer sous..."), FileFilter, 1,
                                           QStringLiteral("Source"), QString(), FileDialogFlags::Save});
    if (!path)
        return;
    // The outcome of WriteTextFile alone chooses between the success message and the error
    // message.
    if (WriteTextFile(*path, text))
        information(QStringLiteral("Le texte a été enregistré dans un fichier avec succès."));
    else
        error(errorText(QStringLiteral("Une erreur s'est produite lors de l'enregistrement du texte dans un fichier.")));
}

void Fenetre::bEncrypt_Click()
{
    runCommand(Operation::Encrypt);
}

void Fenetre::bDecrypt_Click()
{
    runCommand(Operation::Decrypt);
}

void Fenetre::runCommand(Operation operation)
{
    // A command started while another runs returns at once.
    if (isWorking())
        return;
    const QString key = m_key->text();
    const QString source = m_sourceName->path();
    const QString destination = m_destinationName->path();
    // The checks run here, in the window's thread, so a refusal is shown without starting a
    // thread.
    CommandMessage message = checkCommand(operation, key, source, destination);
    if (message.text.isEmpty()) {
        // Only encryption into the strong format asks about a weak passphrase. If the user
        // refuses, the command ends with no message, since passphraseAccepted has already moved
        // the focus.
        if (operation == Operation::Encrypt && formatFor(operation, source, destination) == Format::Age &&
            !passphraseAccepted(key))
            return;
        message = runInBackground(operation, key, source, destination);
        // When a close was asked for during the work, the message is dropped and the window closes
        // now.
        if (m_closeAfterWork) {
            m_closeAfterWork = false;
            close();
            return;
        }
    }
    if (message.severity == Severity::Error)
        error(message.text);
    else
        information(message.text);
    switch (message.focus) {
    case FocusTarget::Key:
        m_key->setFocus();
        // A selection is made only when the message carries a key position, that is, for an
        // unusable character.
        if (message.keySelectionStart >= 0)
            m_key->setSelection(int(message.keySelectionStart), int(message.keySelectionLength));
        break;
    case FocusTarget::SelectSourceFile:
        m_selectSource->setFocus();
        break;
    case FocusTarget::SelectDestinationFile:
        m_selectDestination->setFocus();
        break;
    case FocusTarget::Unchanged:
        break;
    }
}

bool Fenetre::passphraseAccepted(const QString &passphrase)
{
    const PassphraseStrength strength(passphrase);
    if (!strength.weak())
        return true;
    // The default answer is No, so simply confirming the box keeps the weak passphrase from being
    // used.
    const MessageAnswer answer = m_services.messages.show(
        this, {QStringLiteral("Ce mot de passe est faible : un programme qui devine les mots de passe le trouverait "
                              "en %1 environ.\r\n\r\nVoulez-vous quand même chiffrer le fichier avec ce mot de "
                              "passe ?")
                   .arg(strength.timeToGuessText()),
               ProgramTitle, MessageIcon::Exclamation, MessageButtons::YesNo, MessageAnswer::No});
    if (answer == MessageAnswer::Yes)
        return true;
    // After No, the key is focused and selected so it can be replaced at once.
    m_key->setFocus();
    m_key->selectAll();
    return false;
}

CommandMessage Fenetre::runInBackground(Operation operation, const QString &key, const QString &source,
                                        const QString &destination)
{
    ProgressBarReceiver bar(m_progress);
    ThreadedProgress progress(bar, this);
    QEventLoop loop;
    CommandMessage message;
    // Remembered because setWorking moves the focus to the Stop button.
    QWidget *focused = focusWidget();
    // The lambda holds a reference to a local; m_stop is cleared before the function returns, so
    // it never outlives progress.
    m_stop = [&progress] { progress.cancel(); };
    setWorking(true);
    // The worker captures message and the arguments by reference; they all outlive it, because the
    // function joins it before returning.
    std::thread worker([&] {
        message = cipher::runCommand(operation, key, source, destination, &progress);
        // Queued after the last report of progress: the bar has shown it when the loop ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop handles progress reports, Stop, Escape and close requests until the worker's queued
    // quit arrives.
    loop.exec();
    // The quit is the worker's last act, so join has little or nothing left to wait for.
    worker.join();
    m_stop = nullptr;
    // The controls are enabled again before the focus is restored, so the remembered control can
    // take it.
    setWorking(false);
    if (focused)
        focused->setFocus();
    return message;
}

void Fenetre::setWorking(bool working)
{
    // The text field and "&Fermer" are not in this list, so the window can still be closed during
    // the work.
    for (QWidget *control : {static_cast<QWidget *>(m_key), static_cast<QWidget *>(m_save),
                             static_cast<QWidget *>(m_selectSource), static_cast<QWidget *>(m_selectDestination),
                             static_cast<QWidget *>(m_encrypt), static_cast<QWidget *>(m_decrypt),
                             static_cast<QWidget *>(m_clearAll)})
        control->setEnabled(!working);
    // The display buttons are enabled only when they have a file to show, as well as when no work
    // runs.
    m_displaySource->setEnabled(!working && m_sourceName->path() != NoFileCaption);
    m_displayDestination->setEnabled(!working && m_destinationName->path() != NoFileCaption);
    m_stopButton->setVisible(working);
    m_stopButton->setFocusPolicy(working ? Qt::StrongFocus : Qt::NoFocus);
    if (working) {
        m_stopButton->setFocus();
        // Each start of work pushes one override cursor and each end restores one, so calls to
        // setWorking must come in pairs.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void Fenetre::stopWork()
{
    if (m_stop)
        m_stop();
}

void Fenetre::closeEvent(QCloseEvent *event)
{
    // The close is refused and flagged; runCommand closes the window once runInBackground returns.
    if (isWorking()) {
        // The work stops first (its temporary file removed); the window closes when it has.
        m_closeAfterWork = true;
        stopWork();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Fenetre::information(const QString &text)
{
    // Every message has a single OK button, so the answer is not read.
    m_services.messages.show(this, {text, ProgramTitle, MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
}

void Fenetre::error(const QString &text)
{
    m_services.messages.show(this, {text, ProgramTitle, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok});
}

} // namespace velmora::cipher
