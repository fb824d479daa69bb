#pragma once
// The launcher's list view: one list of items shown in four modes (large icons, small icons, list,
// details with two columns). A list view serves the first three modes and a tree view the details
// mode; both show one model and share one selection. The widget reports the raw events the launch
// rule is written against: item click, key press, mouse-button release and double click.

#include <QStandardItemModel>
#include <QWidget>

class QListView;
class QStackedLayout;
class QTreeView;
class QAbstractItemView;

namespace velmora::launcher {

class ModuleListView : public QWidget
{
    Q_OBJECT
public:
    enum Mode { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

    explicit ModuleListView(QWidget *parent = nullptr);

    void clear();
    void addItem(const QString &text, const QImage &large, const QImage &small, const QString &dateText);
    [[nodiscard]] int count() const;
    [[nodiscard]] QString itemText(int row) const;
    [[nodiscard]] QString itemSubText(int row) const;

    // The selected item's row, or -1.
    [[nodiscard]] int selectedRow() const;
    void selectRow(int row);

    void setMode(Mode mode);
    [[nodiscard]] Mode mode() const { return m_mode; }

    void setHeaders(const QString &first, const QString &second);
    void setColumnWidths(int pixels);
    [[nodiscard]] int columnWidth(int column) const;

    // The view that shows the current mode (for tests and for rendering).
    [[nodiscard]] QAbstractItemView *currentView() const;

Q_SIGNALS:
    void itemClicked();
    void keyPressed(int characterCode);
    void mouseButtonReleased(int button, Qt::KeyboardModifiers modifiers, const QPoint &globalPosition);
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int MinimumCellWidth = 84;
    void updateCells();

    QStandardItemModel m_model;
    int m_widestName = -1; // in pixels; -1 until a mode needs it
    QTreeView *details();

    QListView *m_list;
    QTreeView *m_details = nullptr;
    int m_columnWidth = 0;
    QStackedLayout *m_stack;
    Mode m_mode = LargeIcons;
    QPersistentModelIndex m_pressed;
};

} // namespace velmora::launcher
