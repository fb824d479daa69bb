#pragma once
// MainWindow, the account book's only main window.
//
// The list lvListView shows the book (AccountBook, its model and only store). The window keeps the
// book's title (its file name), its path and the modified flag, runs the file commands through the
// file dialog seam, asks the save question before a book with unsaved changes is replaced or the
// window closes, deletes the selected operation, opens the deposit and withdrawal dialogs
// (OperationWindow) and prints through the printer seams. Save, Save as and Print are enabled
// exactly while the book holds rows.
//
// Every change of the book (an entry, the change of a row through the dialog that made it, a
// deletion, an import, "&Nouveau") is one BookChange on the window's undo history, named by the
// "&Annuler ..." and "&Rétablir ..." items. The history's saved state is the last save or open: the
// book is modified exactly while it holds rows and the history stands elsewhere. Opening a book
// clears the history.
//
// A book is written atomically and only a successful write clears the modified flag; a file that
// could be read only part way leaves its rows shown but the book unnamed, so that no later save
// writes a partial book over it without the user choosing that file.
//
// No character is lost silently: before a save writes a text holding characters that the file's
// code page lacks (they would become "?"), the user is asked once, with the places named, whether to
// save anyway or to correct the book first; texts accepted at entry or at an earlier save are not
// asked about again while the book stays open.
#include "AccountBook.h"

#include <QDateTime>
#include <QMainWindow>
#include <QSet>
#include <functional>

class QAction;
class QUndoStack;
class QPushButton;
class QTreeView;

namespace velmora {
class FileDialogs;
class MessageBoxes;
class PrinterSelection;
class PrinterSystem;
} // namespace velmora

namespace velmora::accountbook {

class ChartWindow;
class ImportWindow;
class OperationWindow;
struct StatementOperation;

inline const QString ProgramTitle = QStringLiteral("Ledgerly");

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct Services
    {
        MessageBoxes &messages;
        FileDialogs &files;
        PrinterSelection &printerDialog;
        PrinterSystem &printers;
    };

    explicit MainWindow(Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    void SetModified(bool flag) { m_modified = flag; }
    [[nodiscard]] bool modified() const { return m_modified; }
    [[nodiscard]] QString bookTitle() const { return m_bookTitle; }
    [[nodiscard]] QString bookPath() const { return m_bookPath; }

    [[nodiscard]] AccountBook &book() { return m_book; }
    [[nodiscard]] MessageBoxes &messageBoxes() { return m_services.messages; }
    [[nodiscard]] QTreeView *listView() const { return m_lvListView; }
    [[nodiscard]] QAction *action(const QString &name) const;
    [[nodiscard]] QWidget *client() const { return centralWidget(); }
    // The selected row, -1 when none.
    [[nodiscard]] int selectedRow() const;
    void selectRow(int row);

    // How a deposit or withdrawal dialog runs (modally by default); tests drive it themselves.
    std::function<void(OperationWindow &)> runDialog;
    // How the statement preview runs (modally by default); tests drive it themselves.
    std::function<void(ImportWindow &)> runImport;
    // The moment printed in page heads.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    // The commands, as their menu items run them.
    void newCommand();
    void openCommand();
    // Reads the book at path as "&Ouvrir..." does once its dialog is answered, with the same checks
    // and messages (the program's file argument comes this way); asks nothing about unsaved changes.
    void openFile(const QString &path);
    // The book named on the command line: a path that names no readable file is refused with its
    // path and the reason; any other is opened by openFile.
    void openArgument(const QString &path);
    void saveCommand();
    void saveAsCommand();
    void printCommand();
    // "E&xporter (CSV)...": the book as a spreadsheet reads it, in a file the user chooses.
    void exportCsvCommand();
    // "&Graphique...": shows the balance chart, made once and kept while the window lives.
    void chartCommand();
    [[nodiscard]] ChartWindow *chartWindow() const { return m_chartWindow; }
    void deleteCommand();
    // "&Modifier l'opération..." (also Enter or a double click on a row): the entry dialog that made
    // the selected row, filled with its texts; confirming replaces the row as a new entry is placed.
    void modifyCommand();
    // "&Annuler ..." and "&Rétablir ...": every change of the book goes through the history, which
    // opening a book clears; undoing back to the state last saved clears the modified flag.
    void undoCommand();
    void redoCommand();
    [[nodiscard]] QUndoStack &history() { return *m_history; }
    // Enters a row made by an entry dialog (a new one, or the one replacing the row at replacing),
    // as one step of the history; returns the row's new place.
    int enterRow(const OperationRow &row, int replacing = -1);
    void additionCommand();
    void withdrawalCommand();
    // "I&mporter un relevé...": the file dialog, the statement read, its preview, then the ticked
    // operations entered as the dialogs enter theirs.
    void importCommand();
    // Enters the operations as rows of the book (one bulk insert), then does what the window does
    // after a dialog's entry; nothing for an empty list.
    void importOperations(const std::vector<StatementOperation> &operations);

    // What an entry dialog does in the window after inserting its row.
    void operationEntered(int row);
    // The user accepted that text be stored with "?" for the characters the file cannot keep: the
    // question before the save leaves it out.
    void acceptLostCharacters(const QString &text) { m_acceptedTexts.insert(text); }

    // The desktop session is ending: a book with unsaved changes passes the closing check, when the
    // session lets the program ask (mayAsk is called only then). false when the user chose to keep
    // the window, the session's end then being cancelled.
    bool sessionMayEnd(const std::function<bool()> &mayAsk);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Kept: the user chose to correct the book before saving it.
    enum class SaveResult { Saved, Cancelled, Failed, Kept };
    SaveResult save();
    SaveResult saveAs();
    // The save question when the book has unsaved changes; false when the caller must stop.
    bool mayDiscard();
    // The question about characters the file would lose; false when the user chose to correct them.
    bool mayLoseCharacters();
    void setFileItemsEnabled(bool enabled);
    void buildMenus();
    void showError(const QString &text);
    void runOperationDialog(bool deposit, int replacing = -1);
    // After a change, an undo or a redo: the selection, the file items and the modified flag.
    void afterChange(int row);
    void updateHistoryItems();

    Services m_services;
    AccountBook m_book;
    QTreeView *m_lvListView;
    QPushButton *m_bClose;
    ChartWindow *m_chartWindow = nullptr;
    QString m_bookTitle;
    QString m_bookPath;
    bool m_modified = false;
    QSet<QString> m_acceptedTexts;
    QUndoStack *m_history;
};

} // namespace velmora::accountbook
