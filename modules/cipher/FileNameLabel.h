#pragma once
// A bordered label that holds a file's full path, or "Aucun" when none is chosen. A path too long
// for the label is shown shortened in its middle, whole in the tooltip; path() always gives it whole.
#include <QLabel>

namespace velmora::cipher {

class FileNameLabel : public QLabel
{
public:
    explicit FileNameLabel(QWidget *parent = nullptr);

    void setPath(const QString &path);
    [[nodiscard]] QString path() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPath();

    QString m_path;
};

} // namespace velmora::cipher
