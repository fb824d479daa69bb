#pragma once
// Fenetre, the file cipher's main window.
//
// The user types a key (masked) and chooses a source and a destination file through the open and
// save dialogs; "&Chiffrer" and "&Déchiffrer" run the commands of CipherCommand, whose message the
// window shows before it moves the focus, while the progress bar follows the work. A text typed in
// the upper field can be stored in a file (Windows-1252, CR LF) so that it can be encrypted in turn;
// "&Afficher..." shows a chosen file in DisplayDialogBox. "&Effacer tout" brings back the opening
// state. Message boxes and file dialogs come through the suite's seams.
//
// A destination named "*.age" is written in the strong format (CipherCommand), after a warning when
// PassphraseStrength finds the passphrase quick to guess. The work runs on a worker thread while
// the window waits in an event loop of its own: it stays painted and answers, the bar follows the
// work (a busy bar while the passphrase's key is derived), and "A&rrêter" (or Escape), shown only
// while the work runs, stops it without leaving anything at the destination. Closing the window
// stops the work first.
#include "CipherCommand.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace velmora {
class FileDialogs;
class MessageBoxes;
} // namespace velmora

namespace velmora::cipher {

class FileNameLabel;

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    struct Services
    {
        MessageBoxes &messages;
        FileDialogs &dialogs;
    };

    explicit Fenetre(Services services, QWidget *parent = nullptr);

    // The opening state: empty key and text, no file chosen, focus in the key.
    void load();

    // How a file is shown (DisplayDialogBox, modally); tests replace it.
    std::function<void(const QString &path)> displayFile;

    [[nodiscard]] QLineEdit *tKey() const { return m_key; }
    [[nodiscard]] QPlainTextEdit *tIn() const { return m_in; }
    [[nodiscard]] FileNameLabel *lSourceFileName() const { return m_sourceName; }
    [[nodiscard]] FileNameLabel *lDestinationFileName() const { return m_destinationName; }
    [[nodiscard]] QProgressBar *pbProgressBar() const { return m_progress; }
    [[nodiscard]] QPushButton *button(const QString &name) const;
    [[nodiscard]] bool isWorking() const { return m_stop != nullptr; }
    // Asks the running work to stop, as "A&rrêter" does.
    void stopWork();

    void bSave_Click();
    void bSelectSourceFile_Click();
    // Takes path as the source file, as "Sélection du fichier source..." does once answered.
    void setSourceFile(const QString &path);
    // Takes a file named on the command line as the source file. One that is missing, a folder or
    // unreadable is refused with an error message that names it and says why; the source stays.
    void openSourceFromCommandLine(const QString &path);
    void bSelectDestinationFile_Click();
    void bEncrypt_Click();
    void bDecrypt_Click();
    void bClearAll_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *addButton(const char *name, const QString &caption, const QRect &geometry);
    QLabel *addLabel(const char *name, const QString &caption, const QPoint &position);
    void runCommand(Operation operation);
    [[nodiscard]] bool passphraseAccepted(const QString &passphrase);
    [[nodiscard]] CommandMessage runInBackground(Operation operation, const QString &key, const QString &source,
                                                 const QString &destination);
    void setWorking(bool working);
    void information(const QString &text);
    void error(const QString &text);
    [[nodiscard]] QString textToStore() const;

    Services m_services;
    QLineEdit *m_key;
    QPlainTextEdit *m_in;
    FileNameLabel *m_sourceName;
    FileNameLabel *m_destinationName;
    QProgressBar *m_progress;
    QPushButton *m_save;
    QPushButton *m_selectSource;
    QPushButton *m_displaySource;
    QPushButton *m_selectDestination;
    QPushButton *m_displayDestination;
    QPushButton *m_encrypt;
    QPushButton *m_decrypt;
    QPushButton *m_clearAll;
    QPushButton *m_close;
    QPushButton *m_stopButton;
    std::function<void()> m_stop; // set while work runs
    bool m_closeAfterWork = false;
};

} // namespace velmora::cipher
