#pragma once
// lDestFolder: a bordered label that holds the destination folder. A path too long for the label is
// shown shortened in its middle and whole in the tooltip; folder() always gives it whole.
#include <QLabel>

namespace velmora::jacket {

class FolderLabel : public QLabel
{
public:
    explicit FolderLabel(QWidget *parent = nullptr);

    void setFolder(const QString &folder);
    [[nodiscard]] QString folder() const { return m_folder; }
    // The hint shown in the tooltip above the folder itself.
    void setHint(const QString &hint);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFolder();

    QString m_folder;
    QString m_hint;
};

} // namespace velmora::jacket
