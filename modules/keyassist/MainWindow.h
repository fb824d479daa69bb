#pragma once
// MainWindow, KeyFeeder's one window: the user pastes a key, picks the separator and the working
// mode, and "&Démarrer" hands the key's parts (KeySplit) out one at a time.
// The key field holds one line: a key pasted with its line end keeps no line break.
//
// Copy and paste: each part goes on the clipboard, then a box asks the user to paste it; the next
// part follows when the box closes, and the last one stays on the clipboard. The clipboard is read
// back after each copy: when it does not hold the part, an error box says so instead, and the user
// tries again ("Ok") or ends the run ("Annuler"). Drag and drop: the
// label lKeyPartToDragAndDrop offers the part, a press of the left button drags it out with the copy
// effect only, and a completed copy drop brings the next part (DragDropRun); the window keeps
// serving its events between drags, and closing it ends the run without a word.
#include "DragDropRun.h"
#include "KeySplit.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {
class Clipboard;
class DragSource;
class MessageBoxes;
} // namespace velmora

namespace velmora::keyfeeder {

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        MessageBoxes &messages;
        Clipboard &clipboard;
        DragSource &drags;
    };

    explicit MainWindow(Services services, QWidget *parent = nullptr);

    // "&Démarrer".
    void Start_Click();
    // A press of the left button on the label: drags the part on offer out.
    void dragPart();

    [[nodiscard]] SeparatorOption separatorOption() const;
    [[nodiscard]] const DragDropRun &run() const { return m_run; }

    [[nodiscard]] QLineEdit *tKey() const { return m_tKey; }
    [[nodiscard]] QLineEdit *tSeparator() const { return m_tSeparator; }
    [[nodiscard]] QRadioButton *obDash() const { return m_obDash; }
    [[nodiscard]] QRadioButton *obSpace() const { return m_obSpace; }
    [[nodiscard]] QRadioButton *obOther() const { return m_obOther; }
    [[nodiscard]] QRadioButton *obCopyAndPaste() const { return m_obCopyAndPaste; }
    [[nodiscard]] QRadioButton *obDragAndDrop() const { return m_obDragAndDrop; }
    [[nodiscard]] QLabel *lKeyPartToDragAndDrop() const { return m_lKeyPart; }
    [[nodiscard]] QPushButton *start() const { return m_start; }
    [[nodiscard]] QPushButton *bClose() const { return m_bClose; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void copyAndPasteRun(const QStringList &parts);
    void showRunState();

    Services m_services;
    DragDropRun m_run;
    bool m_closing = false;

    QLineEdit *m_tKey;
    QRadioButton *m_obDash;
    QRadioButton *m_obSpace;
    QRadioButton *m_obOther;
    QLineEdit *m_tSeparator;
    QRadioButton *m_obCopyAndPaste;
    QRadioButton *m_obDragAndDrop;
    QLabel *m_lKeyPart;
    QPushButton *m_start;
    QPushButton *m_bClose;
};

} // namespace velmora::keyfeeder
