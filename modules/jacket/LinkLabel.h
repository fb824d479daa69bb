#pragma once
// lMovieCoversLink: a label shown as a link (blue, underlined, centred, hand cursor) whose text is
// the address it opens. A click, or Enter or Space once it has the focus, runs activated.
#include <QLabel>
#include <functional>

namespace velmora::jacket {

class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString &address, QWidget *parent = nullptr);

    std::function<void()> activated;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmora::jacket
