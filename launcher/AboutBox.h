#pragma once
// The About box: product name, version line, licence and thanks, and the suite's notice, filled
// from the launcher's identity when the box loads. Enter and Escape close it like its button.
#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora::launcher {

struct AboutTexts
{
    QString title;       // the application title
    QString productName; // "Nom"
    QString version;     // "Version"
    QString description; // "Description"
    QString developer;   // "Développeur"
};

// The texts of the box for a release; line breaks are CR LF.
[[nodiscard]] AboutTexts aboutTexts(int major, int minor, int revision);

class Aideaproposde : public QDialog
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    explicit Aideaproposde(QWidget *parent = nullptr);

    [[nodiscard]] QLabel *nom() const { return m_nom; }
    [[nodiscard]] QLabel *version() const { return m_version; }
    [[nodiscard]] QLabel *description() const { return m_description; }
    [[nodiscard]] QLabel *developpeur() const { return m_developer; }
    [[nodiscard]] QPushButton *ok() const { return m_ok; }

private:
    QLabel *m_nom;
    QLabel *m_version;
    QLabel *m_description;
    QLabel *m_developer;
    QPushButton *m_ok;
};

} // namespace velmora::launcher
