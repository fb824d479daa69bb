#pragma once
// A bordered label that holds a full path (a file's or a folder's). A path too long for the label
// is shown shortened in its middle and whole in the tooltip, under the hint when there is one;
// path() always gives it whole, and so does the accessible description.
#include <QLabel>

namespace velmora {

class ElidedPathLabel : public QLabel
{
public:
    explicit ElidedPathLabel(QWidget *parent = nullptr);

    void setPath(const QString &path);
    [[nodiscard]] QString path() const { return m_path; }
    // A hint shown in the tooltip, above the path when the label shortens it.
    void setHint(const QString &hint);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPath();

    QString m_path;
    QString m_hint;
};

} // namespace velmora
