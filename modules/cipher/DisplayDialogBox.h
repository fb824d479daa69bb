#pragma once
// DisplayDialogBox: a file's bytes shown as Windows-1252 characters in a read-only text field (the
// user can select and copy), in a frame, with "&Fermer". A large file is shown up to DisplayLimit
// bytes, so that the window opens at once, and a line under the frame says that the view is cut.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora::cipher {

class DisplayDialogBox : public QDialog
{
public:
    // Bytes shown at most; the rest of a larger file is left out of the view.
    static constexpr qint64 DisplayLimit = 512 * 1024;

    explicit DisplayDialogBox(QWidget *parent = nullptr);

    // Fills the view with the file (an unreadable file shows an empty text) and shows the dialog
    // modally.
    void DisplayFile(const QString &path);
    // Fills the view without showing the dialog.
    void load(const QString &path, qint64 limit = DisplayLimit);

    [[nodiscard]] QGroupBox *fFrame() const { return m_frame; }
    [[nodiscard]] QPlainTextEdit *tText() const { return m_text; }
    [[nodiscard]] QLabel *lCutNotice() const { return m_cutNotice; }
    [[nodiscard]] QPushButton *bClose() const { return m_close; }

private:
    QGroupBox *m_frame;
    QPlainTextEdit *m_text;
    QLabel *m_cutNotice;
    QPushButton *m_close;
};

} // namespace velmora::cipher
