/*
 * Builds and runs the account book's main window: a fixed-size client area holding a header
 * banner, the list bound directly to the AccountBook model, and a close button, plus menus whose
 * items call the window's commands. Every edit of the book is pushed as a BookChange onto the
 * QUndoStack, and afterChange or operationEntered then brings the selection, the file items and
 * the modified flag back in line. Saving goes through save or saveAs, and both pass through
 * mayLoseCharacters before anything is written. mayDiscard asks the save question before New, Open
 * and closing. Dialogs run through the runDialog and runImport hooks, and messages, file choices
 * and printing go through the Services references.
 */
#include "MainWindow.h"

#include "AccessKeys.h"
#include "AccountBookFile.h"
#include "AccountBookPrintout.h"
#include "AdditionWindow.h"
#include "BookArgument.h"
#include "BookChange.h"
#include "BookCharacters.h"
#include "ChartWindow.h"
#include "CsvExport.h"
#include "ExportPath.h"
#include "FileDialogs.h"
#include "ImportWindow.h"
#include "MessageBoxes.h"
#include "PrinterSelection.h"
#include "PrinterSystem.h"
#include "RegionalText.h"
#include "StatementImport.h"
#include "SuiteWidgets.h"
#include "Twips.h"
#include "WindowsText.h"
#include "WithdrawalWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QUndoStack>

#include <numeric>

namespace velmora::accountbook {

namespace {

// Each filter pairs a description with its patterns, separated by '|'. The statement filter lists
// each extension in both cases so that case-sensitive file systems show files named either way.
const QString BookFilter = QStringLiteral("Carnets de comptes Velmora (*.ccp)|*.ccp");
const QString StatementFilter =
    QStringLiteral("Relevés bancaires OFX, QFX, QIF, CSV|*.ofx;*.qfx;*.qif;*.csv;*.OFX;*.QFX;*.QIF;*.CSV|"
                   "Tous les fichiers|*");
// Asked by mayDiscard with Yes as the default answer.
const QString SaveQuestion = QStringLiteral(
    "Voulez-vous enregistrer les modifications apportées au carnet de compte en cours d'édition ?");

// The list's width in twips, used both for its geometry and as the base of the column fractions
// set in the constructor.
constexpr double ListWidth = 9255;

// The width a date of the book needs in the list, margins included, in the list's own font: the
// user's short date with every digit drawn as the font's widest one. The designed tenth of the list
// is too narrow once the desktop's font outgrows the interface scale (a scale capped to fit a small
// or scaled screen).
int widestDateWidth(const QTreeView &list)
{
    const QFontMetrics metrics(list.font());
    // Starts from '0' and switches only to a strictly wider digit, so a tie keeps the lower digit.
    QChar widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    // Day 28 and month 12 both take two digits, so no date's short text holds more digit places
    // than this sample, even in formats that drop leading zeros.
    QString sample = shortDateText(QDate(2088, 12, 28));
    for (QChar &c : sample)
        if (c.isDigit())
            c = widestDigit;
    // The style measures the cell as it would draw it, so the width includes the current style's
    // item padding and not only the text.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = metrics;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = sample;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = list.textElideMode();
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
}

} // namespace

// The flags list only title, system menu and close button, so the window gets no minimize or
// maximize button; the fixed size is set at the end.
MainWindow::MainWindow(Services services, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ProgramTitle);
    // Both hooks default to a modal exec. runOperationDialog destroys its dialog as soon as the
    // hook returns, so a replacement hook must finish with the dialog before returning.
    runDialog = [](OperationWindow &dialog) { dialog.exec(); };
    runImport = [](ImportWindow &dialog) { dialog.exec(); };
    // Created before buildMenus, which connects to its signals and reads it to caption the undo
    // and redo items.
    m_history = new QUndoStack(this);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    auto *header = new HeaderBanner(client);
    header->setObjectName(QStringLiteral("iHeader"));
    // A negative left edge and a width past the client width of 9510 make the banner overrun both
    // sides of the client area; the separator below does the same.
    header->setGeometry(twipsRect(-45, 0, 9600, 1125));

    m_lvListView = new QTreeView(client);
    m_lvListView->setObjectName(QStringLiteral("lvListView"));
    m_lvListView->setAccessibleName(QStringLiteral("Carnet de comptes"));
    m_lvListView->setGeometry(twipsRect(120, 1200, ListWidth, 4695));
    m_lvListView->setRootIsDecorated(false);
    m_lvListView->setItemsExpandable(false);
    m_lvListView->setUniformRowHeights(true);
    m_lvListView->setAllColumnsShowFocus(true);
    m_lvListView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lvListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvListView->setSortingEnabled(false);
    // The list shows m_book itself, so each change the history applies to the book appears in the
    // list without further work.
    m_lvListView->setModel(&m_book);
    // The clicked row is selected first, so the dialog opens for that row even when another row
    // was selected.
    connect(m_lvListView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        selectRow(index.row());
        modifyCommand();
    });
    QHeaderView *columns = m_lvListView->header();
    columns->setStretchLastSection(false);
    columns->setSectionsMovable(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fractions of ListWidth: with 9255 twips, the date column gets 925.5 and the description
    // 3702. They add up to 0.85, and since the last section does not stretch, the remaining 15% of
    // the width stays empty.
    const double widths[AccountBook::ColumnCount] = {0.1, 0.4, 0.15, 0.2};
    for (int column = 0; column < AccountBook::ColumnCount; ++column) {
        columns->setSectionResizeMode(column, QHeaderView::Interactive);
        columns->resizeSection(column, twips(ListWidth * widths[column]));
    }
    // The date column is only ever widened to fit the measured date, never narrowed below its
    // designed fraction.
    if (const int dateWidth = widestDateWidth(*m_lvListView); dateWidth > columns->sectionSize(0))
        columns->resizeSection(0, dateWidth);

    auto *separator = new SeparatorLine(client);
    separator->setObjectName(QStringLiteral("iSeparator"));
    separator->setGeometry(twipsRect(-45, 6000, 9600, 30));

    m_bClose = new QPushButton(QStringLiteral("&Fermer"), client);
    m_bClose->setObjectName(QStringLiteral("bClose"));
    m_bClose->setAccessibleName(QStringLiteral("Fermer"));
    m_bClose->setGeometry(twipsRect(8160, 6120, 1215, 345));
    m_bClose->setAutoDefault(false);
    // Going through QWidget::close runs closeEvent, so the button asks the save question just as
    // the menu item does.
    connect(m_bClose, &QPushButton::clicked, this, &QWidget::close);

    buildMenus();
    giveMenusTheirAccessKeys(this);
    setFileItemsEnabled(false);

    // Qt leaves the windows open when the desktop session ends; the closing check runs here instead.
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &manager) {
            // The session's end is cancelled only when the user chose to keep the window open.
            if (!sessionMayEnd([&manager] { return manager.allowsInteraction(); }))
                manager.cancel();
        },
        Qt::DirectConnection);

    const QSize clientSize = twipsSize(9510, 6540);
    // The client size is given in twips, and the menu bar's height is added because the central
    // widget sits below the menu bar.
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    // Centres the window on the primary screen's available area. Without a screen, the window
    // stays where Qt put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow()
{
    // The history goes before the book its changes refer to, without telling the window.
    m_history->disconnect(this);
    delete m_history;
}

void MainWindow::buildMenus()
{
    // Every item gets an objectName so that action() and setFileItemsEnabled can find it. An empty
    // key sequence leaves the item without a shortcut.
    const auto add = [this](QMenu *menu, const char *name, const char *caption, const QKeySequence &shortcut,
                            void (MainWindow::*command)()) {
        QAction *item = menu->addAction(QString::fromUtf8(caption), this, command);
        item->setObjectName(QString::fromUtf8(name));
        if (!shortcut.isEmpty())
            item->setShortcut(shortcut);
        return item;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("miFile"));
    add(file, "miNew", "&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newCommand);
    add(file, "miOpen", "&Ouvrir...", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openCommand);
    add(file, "miSave", "&Enregistrer", QKeySequence(), &MainWindow::saveCommand);
    add(file, "miSaveAs", "&Enregistrer sous...", QKeySequence(Qt::CTRL | Qt::Key_E),
        &MainWindow::saveAsCommand);
    file->addSeparator()->setObjectName(QStringLiteral("miSeparatorExchange"));
    add(file, "miImport", "I&mporter un relevé...", QKeySequence(), &MainWindow::importCommand);
    add(file, "miExportCsv", "E&xporter (CSV)...", QKeySequence(), &MainWindow::exportCsvCommand);
    file->addSeparator()->setObjectName(QStringLiteral("miSeparator1"));
    add(file, "miPrint", "&Imprimer", QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::printCommand);
    file->addSeparator()->setObjectName(QStringLiteral("miSeparator2"));
    // Connected straight to QWidget::close, so closeEvent and its save question apply here as
    // well.
    QAction *close = file->addAction(QStringLiteral("&Fermer"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("miClose"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edition"));
    edit->setObjectName(QStringLiteral("miEdit"));
    // Deleting asks nothing and selects the next row: a held Delete deletes one row, not the book.
    add(edit, "miDeleteOperation", "&Supprimer l'opération...", QKeySequence(Qt::Key_Delete),
        &MainWindow::deleteCommand)
        ->setAutoRepeat(false);
    QAction *modify = add(edit, "miModifyOperation", "&Modifier l'opération...", QKeySequence(), &MainWindow::modifyCommand);
    // Return and Enter cover the main keyboard and the keypad.
    modify->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    modify->setAutoRepeat(false);
    // Enter changes the selected row only from the list: on a button it presses the button.
    modify->setShortcutContext(Qt::WidgetShortcut);
    // A widget-context shortcut fires only from a widget that holds the action, so the action is
    // also added to the list. The menu item still shows and runs it.
    m_lvListView->addAction(modify);
    edit->addSeparator()->setObjectName(QStringLiteral("miSeparatorHistory"));
    add(edit, "miUndo", "&Annuler", QKeySequence::Undo, &MainWindow::undoCommand);
    QAction *redo = add(edit, "miRedo", "&Rétablir", QKeySequence(), &MainWindow::redoCommand);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The items are refreshed on each move of the history and each change of its clean state. The
    // call just below gives them their initial state: disabled, with plain captions, since the
    // history starts empty.
    connect(m_history, &QUndoStack::indexChanged, this, &MainWindow::updateHistoryItems);
    connect(m_history, &QUndoStack::cleanChanged, this, &MainWindow::updateHistoryItems);
    updateHistoryItems();

    QMenu *operations = menuBar()->addMenu(QStringLiteral("&Opérations"));
    operations->setObjectName(QStringLiteral("miOperations"));
    add(operations, "miAddition", "&Ajout...", QKeySequence(Qt::Key_F5), &MainWindow::additionCommand);
    add(operations, "miWithdrawal", "&Retrait...", QKeySequence(Qt::Key_F6), &MainWindow::withdrawalCommand);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Affichage"));
    view->setObjectName(QStringLiteral("miView"));
    add(view, "miChart", "&Graphique...", QKeySequence(Qt::Key_F7), &MainWindow::chartCommand);
}

QAction *MainWindow::action(const QString &name) const
{
    // Looks the item up by the objectName given in buildMenus; returns null for an unknown name.
    return findChild<QAction *>(name);
}

int MainWindow::selectedRow() const
{
    // The list allows a single selection, so at most one row comes back.
    const QModelIndexList rows = m_lvListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MainWindow::selectRow(int row)
{
    // Out-of-range rows, -1 included, are ignored, so callers can pass a clamped or missing row
    // without checking it.
    if (row < 0 || row >= m_book.count())
        return;
    const QModelIndex index = m_book.index(row, 0);
    // Moves the current index as well as the selection, so Enter, Delete and arrow keys all start
    // from this row.
    m_lvListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    m_lvListView->scrollTo(index);
}

void MainWindow::setFileItemsEnabled(bool enabled)
{
    // These names must match those set in buildMenus, because the result of action() is used
    // without a null check.
    for (const char *name : {"miSave", "miSaveAs", "miPrint", "miExportCsv"})
        action(QString::fromLatin1(name))->setEnabled(enabled);
}

void MainWindow::showError(const QString &text)
{
    m_services.messages.show(this,
                             {text, ProgramTitle, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok});
}

bool MainWindow::mayDiscard()
{
    // Without unsaved changes the caller goes on without any question.
    if (!m_modified)
        return true;
    const MessageAnswer answer =
        m_services.messages.show(this, {SaveQuestion, ProgramTitle, MessageIcon::Question,
                                        MessageButtons::YesNoCancel, MessageAnswer::Yes});
    switch (answer) {
    case MessageAnswer::Yes:
    {
        // A save that failed keeps the book, as does a book the user chose to correct; a save dialog
        // cancelled goes on without saving.
        const SaveResult result = save();
        return result == SaveResult::Saved || result == SaveResult::Cancelled;
    }
    case MessageAnswer::No:
        return true;
    // Cancel and any other answer stop the caller.
    default:
        return false;
    }
}

bool MainWindow::mayLoseCharacters()
{
    int firstRow = -1;
    // firstRow starts at -1 and comes back as the first row concerned, which is selected if the
    // user chooses to correct the book.
    const QList<LostCharacters> findings = lostCharactersOfBook(m_book, m_acceptedTexts, &firstRow);
    if (findings.isEmpty())
        return true;
    MessageRequest request{saveLossQuestion(findings), ProgramTitle, MessageIcon::Exclamation,
                           MessageButtons::OkCancel, MessageAnswer::Cancel};
    request.okCaption = SaveAnywayCaption;
    request.cancelCaption = CancelSaveCaption;
    // Any answer but Ok (Cancel being the default) keeps the book unsaved, selects the first row
    // concerned and focuses the list so the user can correct it.
    if (m_services.messages.show(this, request) != MessageAnswer::Ok) {
        selectRow(firstRow);
        m_lvListView->setFocus();
        return false;
    }
    // After Ok, every row text that holds a character the file's code page lacks joins the
    // accepted set, so later saves skip these texts until newCommand or openFile clears the set.
    for (const OperationRow &row : m_book.rows())
        for (const QString *text : {&row.date, &row.description, &row.operation, &row.balance})
            if (firstCharacterWindows1252Lacks(*text) >= 0)
                m_acceptedTexts.insert(*text);
    return true;
}

MainWindow::SaveResult MainWindow::save()
{
    // An unnamed book, whether new or left by a damaged open, goes through saveAs, which asks for
    // a path.
    if (m_bookTitle.isEmpty())
        return saveAs();
    if (!mayLoseCharacters())
        return SaveResult::Kept;
    // A failed write returns before the history or the flag is touched, so the book stays
    // modified.
    if (!writeAccountBook(m_bookPath, m_book)) {
        showError(writeErrorMessage());
        return SaveResult::Failed;
    }
    // Marks the current history position as saved, so undoing away from it and back again switches
    // the flag through afterChange.
    m_history->setClean();
    m_modified = false;
    return SaveResult::Saved;
}

MainWindow::SaveResult MainWindow::saveAs()
{
    // The character question comes before the file dialog, so a user who chooses to correct the
    // book sees no dialog.
    if (!mayLoseCharacters())
        return SaveResult::Kept;
    FileDialogRequest request;
    request.title = QStringLiteral("Enregistrer sous...");
    request.filter = BookFilter;
    request.initialName = QStringLiteral("Carnet de comptes");
    request.flags = FileDialogFlags::Save;
    const std::optional<QString> path = m_services.files.saveFile(this, request);
    if (!path)
        return SaveResult::Cancelled;
    if (!writeAccountBook(*path, m_book)) {
        showError(writeErrorMessage());
        return SaveResult::Failed;
    }
    // The title and path change only after a successful write; a failed Save as keeps the earlier
    // name.
    m_bookTitle = QFileInfo(*path).fileName();
    m_bookPath = *path;
    m_history->setClean();
    m_modified = false;
    return SaveResult::Saved;
}

void MainWindow::newCommand()
{
    if (!mayDiscard())
        return;
    m_bookTitle.clear();
    m_bookPath.clear();
    setFileItemsEnabled(false);
    // The rows are removed as one undoable change listing every index, so a book of 3 rows removes
    // {0, 1, 2}. An empty book pushes nothing.
    if (m_book.count() > 0) {
        std::vector<int> all(std::size_t(m_book.count()));
        std::iota(all.begin(), all.end(), 0);
        m_history->push(new BookChange(m_book, newBookChangeText(), std::move(all), {}));
    }
    // The new book is the one saved state: undoing "&Nouveau" gives back a book to save.
    m_history->setClean();
    m_modified = false;
    m_acceptedTexts.clear();
}

void MainWindow::openCommand()
{
    // The save question comes before the file dialog, so the choice about unsaved changes is made
    // first.
    if (!mayDiscard())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Ouvrir...");
    request.filter = BookFilter;
    request.flags = FileDialogFlags::Open;
    const std::optional<QString> path = m_services.files.openFile(this, request);
    if (!path)
        return;
    openFile(*path);
}

void MainWindow::openFile(const QString &path)
{
    const ReadOutcome outcome = readAccountBook(path, m_book);
    // Only a full or partial read replaces the book, so only these two outcomes drop the accepted
    // texts and the history; the other outcomes leave both as they were.
    if (outcome == ReadOutcome::Read || outcome == ReadOutcome::Damaged) {
        m_acceptedTexts.clear();
        m_history->clear();
        if (outcome == ReadOutcome::Damaged)
            m_history->resetClean(); // rows in no file of their own: to be saved
    }
    switch (outcome) {
    case ReadOutcome::Read:
        m_bookTitle = QFileInfo(path).fileName();
        m_bookPath = path;
        m_modified = false;
        break;
    case ReadOutcome::NotABook:
        m_services.messages.show(this, {notABookMessage(path), ProgramTitle, MessageIcon::Error,
                                        MessageButtons::Ok, MessageAnswer::Ok});
        break;
    case ReadOutcome::Unreadable:
        showError(readErrorMessage());
        break;
    case ReadOutcome::Damaged:
        // The rows read so far stay, in no file of their own: a save must ask where to write them.
        showError(readErrorMessage());
        m_bookTitle.clear();
        m_bookPath.clear();
        // A damaged read counts as modified only when some rows survived.
        m_modified = m_book.count() > 0;
        break;
    }
    if (m_book.count() > 0) {
        setFileItemsEnabled(true);
        // The last row is selected and the list takes focus.
        selectRow(m_book.count() - 1);
        m_lvListView->setFocus();
    } else {
        setFileItemsEnabled(false);
    }
}

void MainWindow::openArgument(const QString &path)
{
    const QString problem = bookArgumentProblem(path);
    // An empty problem text means the path can be opened.
    if (problem.isEmpty())
        openFile(path);
    else
        showError(bookArgumentMessage(path, problem));
}

void MainWindow::saveCommand()
{
    (void)save();
}

void MainWindow::saveAsCommand()
{
    (void)saveAs();
}

void MainWindow::printCommand()
{
    std::unique_ptr<Printer> printer = startPrintJob(this, m_services.printerDialog, m_services.printers);
    // Without a printer the command ends with nothing printed.
    if (!printer)
        return;
    printer->setTitle(printTitle(m_bookTitle));
    // Both a failure and a success are reported through the message boxes.
    if (!printAccountBook(*printer, m_book, m_bookTitle, clock))
        reportPrintFailure(this, m_services.messages, *printer);
    else
        reportPrintNotice(this, m_services.messages, *printer);
}

void MainWindow::exportCsvCommand()
{
    // An empty book exports nothing, even if the command is called while its menu item is
    // disabled.
    if (m_book.count() == 0)
        return;
    const std::optional<QString> path =
        askExportPath(this, m_services.files, m_services.messages,
                      {QStringLiteral("Exporter (CSV)"), CsvFilter, m_bookTitle, QStringLiteral("Carnet de comptes"),
                       QStringLiteral("csv")});
    if (!path)
        return;
    QString reason;
    // The reason filled in by the writer goes into the error text.
    if (!writeCsvExport(*path, m_book, &reason))
        showError(csvExportErrorMessage(reason));
}

void MainWindow::chartCommand()
{
    // The chart is made on first use, parented to this window and reused afterwards. The title
    // lambda reads m_bookTitle at each call, so the chart follows a later Save as.
    if (!m_chartWindow) {
        m_chartWindow = new ChartWindow(
            m_book,
            {m_services.messages, m_services.files, m_services.printerDialog, m_services.printers},
            [this] { return m_bookTitle; }, this);
    }
    m_chartWindow->show();
    // Showing, raising and activating bring an existing chart forward even when it is hidden or
    // covered.
    m_chartWindow->raise();
    m_chartWindow->activateWindow();
}

void MainWindow::deleteCommand()
{
    if (m_book.count() == 0)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    // The selected row is the only index removed, and no row is added.
    auto *change = new BookChange(m_book, deletionChangeText(m_book.row(row)), {row}, {});
    m_history->push(change);
    m_lvListView->setFocus();
    // Selects the row that took the deleted one's place, or the new last row. For example,
    // deleting index 4 of 5 rows gives min(4, 3) = 3. Deleting the only row gives min(0, -1) = -1,
    // so nothing is selected.
    afterChange(std::min(row, m_book.count() - 1));
}

void MainWindow::modifyCommand()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_book.count())
        return;
    // A row whose operation text starts with '-' opens the withdrawal dialog; any other row opens
    // the deposit dialog.
    runOperationDialog(!m_book.row(row).operation.startsWith(u'-'), row);
}

int MainWindow::enterRow(const OperationRow &row, int replacing)
{
    QString text;
    std::vector<int> removed;
    // A replacing index outside the book makes this a plain new entry, with nothing removed.
    if (replacing >= 0 && replacing < m_book.count()) {
        text = modificationChangeText(m_book.row(replacing));
        removed = {replacing};
    } else {
        text = entryChangeText(row);
    }
    auto *change = new BookChange(m_book, text, std::move(removed), {row});
    m_history->push(change);
    // The change reports where its row landed after being placed in the book.
    return change->rowAfterRedo();
}

void MainWindow::undoCommand()
{
    if (!m_history->canUndo())
        return;
    // The command is read before undo() because the index moves during it. Every command pushed in
    // this file is a BookChange.
    const auto *change = static_cast<const BookChange *>(m_history->command(m_history->index() - 1));
    m_history->undo();
    afterChange(change->rowAfterUndo());
}

void MainWindow::redoCommand()
{
    if (!m_history->canRedo())
        return;
    // The next command to redo sits at index() itself.
    const auto *change = static_cast<const BookChange *>(m_history->command(m_history->index()));
    m_history->redo();
    afterChange(change->rowAfterRedo());
}

void MainWindow::afterChange(int row)
{
    // An empty book is never marked modified (deleting its last row, or "&Nouveau", leave nothing
    // to save); otherwise the book is modified unless the history stands where it was saved.
    SetModified(!m_history->isClean() && m_book.count() > 0);
    setFileItemsEnabled(m_book.count() > 0);
    // -1 leaves the selection alone; any other row is clamped to the last row.
    if (row >= 0)
        selectRow(std::min(row, m_book.count() - 1));
    m_lvListView->setFocus();
}

void MainWindow::updateHistoryItems()
{
    QAction *undo = action(QStringLiteral("miUndo"));
    QAction *redo = action(QStringLiteral("miRedo"));
    // Leaves the items untouched when they cannot be found.
    if (!undo || !redo)
        return;
    undo->setEnabled(m_history->canUndo());
    redo->setEnabled(m_history->canRedo());
    // The caption carries the change's own text after the verb, so the menu names the step that
    // would be undone or redone.
    undo->setText(m_history->canUndo() ? QStringLiteral("&Annuler ") + m_history->undoText()
                                       : QStringLiteral("&Annuler"));
    redo->setText(m_history->canRedo() ? QStringLiteral("&Rétablir ") + m_history->redoText()
                                       : QStringLiteral("&Rétablir"));
    // The tooltips drop the '&' access-key marker from the captions.
    undo->setToolTip(withoutAccessKey(undo->text()));
    redo->setToolTip(withoutAccessKey(redo->text()));
}

void MainWindow::runOperationDialog(bool deposit, int replacing)
{
    std::unique_ptr<OperationWindow> dialog;
    if (deposit)
        dialog = std::make_unique<AdditionWindow>(*this);
    else
        dialog = std::make_unique<WithdrawalWindow>(*this);
    // Only a modification fills the dialog. Passing the row index lets the dialog replace that row
    // on confirmation instead of adding one.
    if (replacing >= 0)
        dialog->fillFrom(m_book.row(replacing), replacing);
    // The dialog is destroyed as soon as this call returns.
    runDialog(*dialog);
}

void MainWindow::additionCommand()
{
    runOperationDialog(true);
}

void MainWindow::withdrawalCommand()
{
    runOperationDialog(false);
}

void MainWindow::importCommand()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Importer un relevé...");
    request.filter = StatementFilter;
    request.flags = FileDialogFlags::Open;
    const std::optional<QString> path = m_services.files.openFile(this, request);
    if (!path)
        return;
    StatementFile statement = readStatementFile(*path);
    // A statement that was read is checked for dates the book cannot write, and the first such
    // date becomes the statement's error.
    if (statement.result.ok()) {
        const int unwritable = firstDateTheBookCannotWrite(statement.result.operations);
        if (unwritable >= 0)
            statement.result.error =
                QStringLiteral("La date du %1 ne s'écrit pas dans le carnet avec les réglages régionaux en cours.")
                    .arg(statement.result.operations[std::size_t(unwritable)].date.toString(
                        QStringLiteral("dd/MM/yyyy")));
    }
    // A statement with an error is refused, unless needsMapping is set, in which case it still
    // goes to the preview.
    if (!statement.result.ok() && !statement.needsMapping) {
        showError(QStringLiteral("Le relevé « %1 » n'est pas importé.\r\n\r\n%2").arg(statement.fileName,
                                                                                  statement.result.error));
        return;
    }
    ImportWindow dialog(this, m_book, std::move(statement));
    runImport(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    const std::vector<StatementOperation> ticked = dialog.tickedOperations();
    // The ticked operations are checked again before entering them; a single date the book cannot
    // write stops the whole import.
    if (firstDateTheBookCannotWrite(ticked) >= 0) {
        showError(QStringLiteral("Une date du relevé ne s'écrit pas dans le carnet avec les réglages régionaux en "
                                 "cours : rien n'est importé."));
        return;
    }
    importOperations(ticked);
}

void MainWindow::importOperations(const std::vector<StatementOperation> &operations)
{
    if (operations.empty())
        return;
    std::vector<OperationRow> rows;
    std::vector<qint64> days;
    std::vector<double> amounts;
    rows.reserve(operations.size());
    days.reserve(operations.size());
    amounts.reserve(operations.size());
    const RegionalBatch batch;
    // Statements list several operations a day: each date's text is made once.
    QHash<qint64, QString> dateTexts;
    for (const StatementOperation &operation : operations) {
        // The Julian day is used both as the cache key and as the day passed to the change.
        const qint64 day = operation.date.toJulianDay();
        auto text = dateTexts.find(day);
        if (text == dateTexts.end())
            text = dateTexts.insert(day, shortDateText(operation.date));
        rows.push_back(statementRow(operation, *text));
        days.push_back(day);
        // The amount is taken from the operation together with the row just built from it.
        amounts.push_back(statementRowAmount(operation, rows.back()));
    }
    const QString text = importChangeText(int(rows.size()));
    // All rows are inserted as a single change, so one undo removes the whole import.
    auto *change = new BookChange(m_book, text, {}, std::move(rows), std::move(days), std::move(amounts));
    m_history->push(change);
    operationEntered(change->rowAfterRedo());
}

void MainWindow::operationEntered(int row)
{
    selectRow(row);
    setFileItemsEnabled(true);
    m_lvListView->setFocus();
    // Unlike afterChange, this sets the flag without looking at the history's clean state.
    SetModified(true);
}

bool MainWindow::sessionMayEnd(const std::function<bool()> &mayAsk)
{
    // The checks stop at the first false value, so mayAsk is called only for a visible window with
    // unsaved changes.
    if (!m_modified || !isVisible() || !mayAsk())
        return true;
    // close() runs closeEvent, so the usual save question decides. It returns false when the close
    // is refused.
    return close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A refused question, or a failed or kept save, leaves the window open.
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    // The event is accepted before the chart is closed, so the chart closes only when this window
    // actually closes.
    event->accept();
    // The chart goes with the book it shows: the program ends with this window.
    if (m_chartWindow)
        m_chartWindow->close();
}

} // namespace velmora::accountbook
