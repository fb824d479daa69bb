#pragma once
// lMovieCoversLink: a label shown as a link (underlined, centred, hand cursor) whose text is the
// address it opens. A click, or Enter or Space once it has the focus, runs activated.
//
// Its colour is the desktop's link colour (QPalette::Link, LinkVisited once the address was opened)
// drawn on the window's colour; where the theme's link colour is too faint on its own background
// (the classic pure blue on a dark theme), its lightness is moved until the text reads (a contrast
// ratio of ReadableContrast). It follows the palette: a theme changed while the window is open
// repaints it in the new colours.
#include <QLabel>
#include <functional>

namespace velmora::jacket {

class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString &address, QWidget *parent = nullptr);

    std::function<void()> activated;

    // The colour the address is drawn in, from the current palette.
    [[nodiscard]] QColor linkColour() const;
    [[nodiscard]] bool visited() const { return m_visited; }
    void setVisited(bool visited);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_visited = false;
};

} // namespace velmora::jacket
