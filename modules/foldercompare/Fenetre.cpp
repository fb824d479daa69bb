/*
 * Builds and runs the main window: two identical sides and a row of buttons acting on both. Each
 * side has a drive selector, a folder tree, a summary, a table of entries and a progress bar.
 * Choosing a drive or a folder reads its FolderListing at once. "&Créer la liste" then turns that
 * listing into rows in time-bounded batches, yielding to events between them, while
 * m_listingInProgress and disabled buttons keep other commands out. Printing, exporting and
 * "&Comparer" are only enabled once both lists are built, and each side's print button serves as
 * its "built" flag. ListMarker marks rows and runs content comparisons, holding the window busy
 * through onBusy.
 */
#include "Fenetre.h"

#include "AccessKeys.h"
#include "FileDialogs.h"
#include "FolderTree.h"
#include "ListBuilder.h"
#include "ListComparison.h"
#include "ListMarker.h"
#include "EntryTexts.h"
#include "ListingPrintout.h"
#include "MessageBoxes.h"
#include "Printer.h"
#include "PrinterSystem.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QStandardPaths>
#include <QTableView>

#include <dirent.h>
#include <sys/stat.h>

namespace velmora::folderlens {

namespace {

// A folder the side can make current: a folder that can be opened for reading.
bool canEnter(const QByteArray &folder)
{
    // stat follows links, so a link to a folder counts. The opendir test turns away folders that
    // exist but cannot be read.
    struct stat st;
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

// stat follows links here, so a link to a folder counts as a folder.
bool isFolder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void DriveSelector::showPopup()
{
    // The hook runs before the list opens, so the popup shows the drives as they are now.
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

Fenetre::Fenetre(Services services, const QString &workingFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(QStringLiteral("FolderLens"));
    // The window has a fixed size, given in twips like every geometry below.
    setFixedSize(twipsSize(9510, 6720));
    // The list building calls this between batches when it is set, so the window keeps painting
    // and answering during a long build.
    yieldToEvents = [] { QCoreApplication::processEvents(); };

    auto *banner = new HeaderBanner(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(twipsRect(-45, 0, 9600, 1125));

    m_side1.number = 1;
    m_side2.number = 2;
    // The numbers are twips in window coordinates: the frame, then the left edges of the wide
    // controls, the progress bar, the create button and the print button. buildSide moves them
    // into the frame.
    buildSide(m_side1, QStringLiteral("Premier répertoire"), twipsRect(120, 1200, 4575, 4695), 240, 240, 2040, 3360);
    buildSide(m_side2, QStringLiteral("Second répertoire"), twipsRect(4793, 1200, 4575, 4695), 4920, 4913, 6720, 8040);

    m_frame3 = new QGroupBox(QStringLiteral("Options"), this);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setAccessibleName(QStringLiteral("Options"));
    m_frame3->setGeometry(twipsRect(120, 6000, 9255, 615));
    m_close = addButton(m_frame3, QStringLiteral("bClose"), QStringLiteral("&Fermer"), twipsRect(240, 6240, 1215, 315));
    m_compare = addButton(m_frame3, QStringLiteral("bCompare"), QStringLiteral("&Comparer"), twipsRect(1560, 6240, 1215, 315));
    m_clearAll =
        addButton(m_frame3, QStringLiteral("bClearAll"), QStringLiteral("&Effacer tout"), twipsRect(2880, 6240, 1215, 315));
    m_printAll =
        addButton(m_frame3, QStringLiteral("bPrintAll"), QStringLiteral("&Imprimer tout"), twipsRect(4200, 6240, 1215, 315));
    m_exportLists1And2 = addButton(m_frame3, QStringLiteral("bExportLists1And2"),
                                   QStringLiteral("&Exporter les listes du 1er et du 2ème répertoire"),
                                   twipsRect(5520, 6240, 3735, 315));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_compare, &QPushButton::clicked, this, [this] { bCompare_Click(); });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { bClearAll_Click(); });
    connect(m_printAll, &QPushButton::clicked, this, [this] { bPrintAll_Click(); });
    connect(m_exportLists1And2, &QPushButton::clicked, this, [this] { bExportLists1And2_Click(); });

    const QList<QWidget *> tabOrder = {m_side1.drive,      m_side1.dir,      m_side1.createList, m_side1.printList,
                                       m_side2.createList, m_side1.text,     m_side2.text,       m_side2.printList,
                                       m_side2.dir,        m_side2.drive,    m_close,            m_compare,
                                       m_clearAll,         m_printAll,       m_exportLists1And2, m_side1.exportList,
                                       m_side2.exportList, m_side1.listView, m_side2.listView};
    // Consecutive pairs are chained, so Tab follows the list from the first drive selector to the
    // second list view.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // As loaded: only the create buttons, "&Fermer" and the drive and folder controls serve.
    for (QPushButton *b : {m_side1.printList, m_side2.printList, m_compare, m_printAll, m_exportLists1And2,
                           m_side1.exportList, m_side2.exportList, m_clearAll})
        b->setEnabled(false);

    m_drives = m_services.drives.drives();
    // With no drives found, "/" stands alone, so the selectors and drive lookups always have at
    // least one entry.
    if (m_drives.isEmpty())
        m_drives.append(MountedDrive{QStringLiteral("/"), {}, {}});
    // The start folder is made absolute and cleaned, then turned into file-name bytes as both
    // sides use them.
    const QByteArray start = QFile::encodeName(QDir::cleanPath(QDir(workingFolder).absolutePath()));
    for (Side *side : {&m_side1, &m_side2}) {
        // fillDrives runs before folderChange; with no listing yet it selects the drive holding
        // "/".
        fillDrives(*side);
        folderChange(side->number, start);
    }
    m_side1.drive->setFocus();
    // The marker needs both views and both models, so it is built after the two sides.
    m_marker = new ListMarker(m_side1.listView, m_side1.model, m_side2.listView, m_side2.model, this);
    m_marker->setProgressBars(m_side1.progressBar, m_side2.progressBar);
    // A content comparison holds the window as a building does: no list is built nor emptied, and
    // the window does not close, until it ends.
    m_marker->onBusy = [this](bool busy) {
        for (QWidget *w : {static_cast<QWidget *>(m_side1.createList), static_cast<QWidget *>(m_side2.createList),
                           static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_clearAll)})
            w->setEnabled(!busy);
    };

    // The window is centred on the available area of the primary screen, when there is one.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPushButton *Fenetre::addButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // The accessible name drops the access-key marker, so a screen reader reads the caption
    // without it.
    b->setAccessibleName(withoutAccessKey(caption));
    // Neither option is set, so Enter never presses a button that merely has focus.
    b->setAutoDefault(false);
    b->setDefault(false);
    // Geometry comes in window coordinates; shifting it by the parent's position places the button
    // at the same spot inside its group box.
    b->setGeometry(geometry.translated(-parent->pos()));
    return b;
}

void Fenetre::buildSide(Side &side, const QString &caption, const QRect &frame, int left, int progressLeft,
                        int createLeft, int printLeft)
{
    const QString n = QString::number(side.number);
    side.frame = new QGroupBox(caption, this);
    side.frame->setObjectName(QStringLiteral("Frame") + n);
    side.frame->setAccessibleName(caption);
    side.frame->setGeometry(frame);
    const QPoint origin = side.frame->pos();
    const auto place = [&](QWidget *w, const char *name, const QString &accessibleName, const QRect &geometry) {
        w->setObjectName(QString::fromLatin1(name) + n);
        w->setAccessibleName(accessibleName);
        w->setGeometry(geometry.translated(-origin));
    };

    side.drive = new DriveSelector(side.frame);
    place(side.drive, "Drive", QStringLiteral("Lecteur"), twipsRect(left, 1440, 1695, 315));
    // m_drives is shared by both sides, so opening either popup refreshes both selectors.
    side.drive->beforePopup = [this] {
        m_drives = m_services.drives.drives();
        if (m_drives.isEmpty())
            m_drives.append(MountedDrive{QStringLiteral("/"), {}, {}});
        fillDrives(m_side1);
        fillDrives(m_side2);
    };
    // activated fires only on a user's choice, and fillDrives and showDriveOf also block signals,
    // so setting the selector from code never calls driveChange.
    connect(side.drive, &QComboBox::activated, this, [this, number = side.number](int index) { driveChange(number, index); });
    connect(side.drive, &QComboBox::currentTextChanged, side.drive, &QWidget::setToolTip);

    side.createList = addButton(side.frame, QStringLiteral("bCreateList") + n, QStringLiteral("&Créer la liste"),
                                twipsRect(createLeft, 1440, 1215, 315));
    side.printList = addButton(side.frame, QStringLiteral("bPrintList") + n, QStringLiteral("&Imprimer"),
                               twipsRect(printLeft, 1440, 1215, 315));
    side.exportList = addButton(side.frame, QStringLiteral("bExportList") + n, QStringLiteral("&Exporter cette liste"),
                                twipsRect(left, 1800, 4335, 315));
    connect(side.createList, &QPushButton::clicked, this, [this, number = side.number] { bCreateList_Click(number); });
    connect(side.printList, &QPushButton::clicked, this, [this, number = side.number] { bPrintList_Click(number); });
    connect(side.exportList, &QPushButton::clicked, this, [this, number = side.number] { bExportList_Click(number); });

    side.dir = new FolderTree(side.frame);
    place(side.dir, "Dir", QStringLiteral("Répertoire"), twipsRect(left, 2160, 4335, 765));
    // A folder that has gone, or is no longer a folder, is not entered; instead the tree goes back
    // to showing the side's current folder.
    side.dir->onOpen = [this, number = side.number](const QByteArray &folder) {
        Side &s = this->side(number);
        if (isFolder(folder))
            folderChange(number, folder);
        else
            s.dir->showFolder(QFile::encodeName(s.driveMount), s.listing.folder());
    };

    side.text = new QPlainTextEdit(side.frame);
    place(side.text, "Text", QStringLiteral("Résumé"), twipsRect(left, 3000, 4335, 735));
    side.text->setReadOnly(true);
    side.text->setLineWrapMode(QPlainTextEdit::NoWrap);
    side.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    side.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both lines of the summary show above the scroll bar.
    side.text->document()->setDocumentMargin(2);
    side.text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    side.model = new EntryListModel(this);
    side.listView = new QTableView(side.frame);
    place(side.listView, "ListView", QStringLiteral("Fichiers"), twipsRect(left, 3840, 4335, 1575));
    side.listView->setModel(side.model);
    side.listView->setShowGrid(false);
    side.listView->setWordWrap(false);
    side.listView->setSortingEnabled(false);
    side.listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control rather than walking its cells.
    side.listView->setTabKeyNavigation(false);
    side.listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    side.listView->setSelectionMode(QAbstractItemView::SingleSelection);
    side.listView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    side.listView->verticalHeader()->hide();
    side.listView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height, just above one line of text.
    side.listView->verticalHeader()->setDefaultSectionSize(side.listView->fontMetrics().height() + 3);
    QHeaderView *header = side.listView->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    fitColumns(side.listView);

    side.progressBar = new QProgressBar(side.frame);
    place(side.progressBar, "ProgressBar", QStringLiteral("Progression"), twipsRect(progressLeft, 5520, 4335, 255));
    side.progressBar->setRange(0, 100);
    side.progressBar->setValue(0);
    side.progressBar->setTextVisible(false);
}

void Fenetre::fitColumns(QTableView *list)
{
    // Half, a sixth and a third of the list's width cut the size and date headers and hid the time
    // of every date; the name then had what was left, a dozen characters. The size and date columns
    // are as wide as their widest value (ten digits; a date and time with two-digit fields) and
    // their header, which may take two lines. The name has the rest of the list's width beside a
    // vertical scroll bar, and never less than NameRoomCharacters average characters: the list then
    // scrolls sideways to its size and date.
    QHeaderView *header = list->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    header->setTextElideMode(Qt::ElideNone);
    const QFontMetrics values(list->font());
    const QFontMetrics headers(header->font());
    const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + scaledPixels(4);
    const int headerPadding = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const auto widestLine = [&](const QString &caption) {
        // The caption is wrapped in a box two thirds of its one-line width, so it breaks onto two
        // lines. The width of the widest wrapped line is returned.
        const QRect wrapped = headers.boundingRect(QRect(0, 0, headers.horizontalAdvance(caption) * 2 / 3, 1000),
                                                   Qt::TextWordWrap, caption);
        return wrapped.width();
    };
    EntryTexts texts;
    // This moment is only measured, never shown; its text sets the date column's width.
    const QString longestDate = texts.dateText(QDateTime(QDate(2028, 12, 28), QTime(20, 48, 58)).toSecsSinceEpoch());
    const int sizeWidth = qMax(values.horizontalAdvance(QStringLiteral("0000000000")) + padding,
                               widestLine(QStringLiteral("Taille (en octets)")) + headerPadding);
    const int dateWidth = qMax(values.horizontalAdvance(longestDate) + padding,
                               widestLine(QStringLiteral("Date de modification")) + headerPadding);
    // room is the inner width beside a vertical scroll bar, whether or not one is showing.
    const int room = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int nameWidth = NameRoomCharacters * values.averageCharWidth() + padding;
    header->resizeSection(1, sizeWidth);
    header->resizeSection(2, dateWidth);
    // Example: with 300 px of room, a size column of 80 px and a date column of 140 px, the name
    // gets 80 px, or nameWidth if that is larger, and the list then scrolls sideways.
    header->resizeSection(0, qMax(room - sizeWidth - dateWidth, nameWidth));
    // The header is always two lines high, whether or not a caption wraps.
    header->setFixedHeight(2 * headers.lineSpacing() + 2 * headerPadding);
}

QPushButton *Fenetre::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QString Fenetre::mountPointHolding(const QByteArray &folder) const
{
    const qsizetype index = driveHolding(m_drives, FolderListing::displayText(folder));
    // A folder on no known drive is taken to be under "/".
    return index < 0 ? QStringLiteral("/") : m_drives[index].mountPoint;
}

void Fenetre::fillDrives(Side &side)
{
    const QSignalBlocker blocker(side.drive);
    side.drive->clear();
    for (const MountedDrive &drive : m_drives)
        side.drive->addItem(drive.displayName());
    // With signals blocked, emptying and refilling the selector cannot call driveChange. It then
    // selects the drive of the side's listed folder.
    showDriveOf(side, side.listing.folder().isEmpty() ? QByteArray("/") : side.listing.folder());
}

void Fenetre::showDriveOf(Side &side, const QByteArray &folder)
{
    const QSignalBlocker blocker(side.drive);
    const qsizetype index = driveHolding(m_drives, FolderListing::displayText(folder));
    // An index of -1, meaning the folder lies on no listed drive, leaves the selector with nothing
    // selected.
    side.drive->setCurrentIndex(int(index));
    side.drive->setToolTip(side.drive->currentText());
}

void Fenetre::driveChange(int sideNumber, int index)
{
    Side &side = this->side(sideNumber);
    if (index < 0 || index >= m_drives.size())
        return;
    const QString mount = m_drives[index].mountPoint;
    const QByteArray root = QFile::encodeName(mount);
    // Each drive's last folder is tried first, then its root. If neither can be entered, nothing
    // changes.
    QByteArray target = side.lastFolders.value(mount, root);
    if (!canEnter(target))
        target = root;
    if (!canEnter(target)) {
        // A drive that cannot be entered: the selector goes back to the drive of the folder shown.
        showDriveOf(side, side.listing.folder());
        return;
    }
    folderChange(sideNumber, target);
}

void Fenetre::folderChange(int sideNumber, const QByteArray &folder)
{
    Side &side = this->side(sideNumber);
    // The listing is read as soon as the folder changes, and the folder is recorded as the last
    // one visited on its drive.
    side.listing = FolderListing::read(folder);
    side.driveMount = mountPointHolding(folder);
    side.lastFolders.insert(side.driveMount, folder);
    side.dir->showFolder(QFile::encodeName(side.driveMount), folder);
    showDriveOf(side, folder);
}

void Fenetre::bCreateList_Click(int sideNumber)
{
    // yieldToEvents runs the event loop during a build, so a second click can arrive here while
    // the first build is still going.
    if (m_listingInProgress)
        return;
    Side &side = this->side(sideNumber);
    Side &other = this->side(3 - sideNumber);
    // Focus is noted before the button is disabled, because disabling moves focus away; it is
    // restored at the end.
    const bool focusOnCreate = side.createList->hasFocus();

    m_listingInProgress = true;
    for (QWidget *w : {static_cast<QWidget *>(m_side1.createList), static_cast<QWidget *>(side.printList),
                       static_cast<QWidget *>(m_side2.createList), static_cast<QWidget *>(m_close),
                       static_cast<QWidget *>(m_clearAll), static_cast<QWidget *>(side.exportList)})
        w->setEnabled(false);
    // The three commands that need both lists are enabled and disabled together, so one test
    // stands for all three.
    if (m_compare->isEnabled()) {
        m_compare->setEnabled(false);
        m_printAll->setEnabled(false);
        m_exportLists1And2->setEnabled(false);
    }
    side.drive->setEnabled(false);
    side.dir->setEnabled(false);
    // The model is emptied, which also drops its marks, and takes the listing before any row is
    // added.
    side.model->clear();
    side.model->setSource(side.listing);

    const qsizetype count = side.listing.count();
    side.summary = folderSummary(FolderListing::displayText(side.listing.folder()), count);
    // The summary is kept with CRLF line ends, which presumably serve printing and export, and
    // shown with LF.
    side.text->setPlainText(QString(side.summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    bool built = true;
    if (count > 0) {
        side.progressBar->setValue(0);
        ListBuilder builder(side.listing);
        for (;;) {
            QList<FolderEntry> batch;
            // Each call reads until yieldBudgetMs runs out or the listing ends, and returns the
            // rows it read in batch.
            const ListBuilder::State state = builder.readUntil(QDeadlineTimer(yieldBudgetMs), batch);
            // The rows read meanwhile go in at once: one insertion for the view and for a screen reader.
            side.model->append(std::move(batch));
            side.progressBar->setValue(int(builder.progress()));
            // On failure, the rows read so far stay in the model and the bar stays where it
            // stopped. Print and export remain disabled for this side.
            if (state == ListBuilder::State::Failed) {
                built = false;
                break;
            }
            if (yieldToEvents)
                yieldToEvents();
            if (state == ListBuilder::State::Done)
                break;
        }
        // After a full build the bar goes back to 0.
        if (built)
            side.progressBar->setValue(0);
    } else {
        // An unreadable folder is not an empty one.
        built = side.listing.complete();
    }

    if (built) {
        side.printList->setEnabled(true);
        side.exportList->setEnabled(true);
        // The other side's print button is only enabled once its list is built, so this tells
        // whether both lists are now built.
        if (other.printList->isEnabled()) {
            m_compare->setEnabled(true);
            m_printAll->setEnabled(true);
            m_exportLists1And2->setEnabled(true);
        }
    }
    // These controls come back whether or not the build succeeded, so a failed list can be built
    // again or cleared.
    for (QWidget *w : {static_cast<QWidget *>(m_side1.createList), static_cast<QWidget *>(m_side2.createList),
                       static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_clearAll),
                       static_cast<QWidget *>(side.drive), static_cast<QWidget *>(side.dir)})
        w->setEnabled(true);
    m_listingInProgress = false;
    if (focusOnCreate)
        side.createList->setFocus();
}

ListSection Fenetre::section(const Side &side) const
{
    // The section pairs the summary as stored, with CRLF, with the model's rows.
    return ListSection{side.summary, side.model->entries()};
}

void Fenetre::print(const QList<ListSection> &sections)
{
    std::unique_ptr<Printer> job = startPrintJob(this, m_services.printerDialog, m_services.printers);
    // With no job, nothing is printed and no message is shown.
    if (!job)
        return;
    job->setTitle(printTitle(sections));
    // A printer that fails abandons the job and says why; a document still in the printer's queue
    // is told where it stands.
    if (!printListings(*job, sections, clock))
        reportPrintFailure(this, m_services.messages, *job);
    else
        reportPrintNotice(this, m_services.messages, *job);
}

void Fenetre::bPrintList_Click(int sideNumber)
{
    print({section(side(sideNumber))});
}

void Fenetre::bPrintAll_Click()
{
    print({section(m_side1), section(m_side2)});
}

void Fenetre::exportTo(const QList<ListSection> &sections)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Exporter");
    request.filter = QStringLiteral("Documents Texte (*.txt)|*.txt");
    request.initialName = m_exportName;
    // The documents folder is only offered when the remembered name has no folder part, as on the
    // first export.
    if (!m_exportName.contains(u'/'))
        request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.flags = FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const std::optional<QString> path = m_services.files.saveFile(this, request);
    if (!path || path->isEmpty())
        return;
    // The name is remembered before the overwrite question, so the dialog offers it again even if
    // the user declines.
    m_exportName = *path;

    struct stat st;
    // lstat does not follow links, so an existing file or link prompts the question, while a
    // folder does not.
    if (::lstat(QFile::encodeName(*path).constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        MessageRequest question;
        question.text = *path + QStringLiteral(" existe déjà. Voulez-vous le remplacer ?");
        question.caption = QStringLiteral("Exporter");
        question.icon = MessageIcon::Exclamation;
        question.buttons = MessageButtons::YesNo;
        question.defaultButton = MessageAnswer::No;
        if (m_services.messages.show(this, question) != MessageAnswer::Yes)
            return;
    }
    // A failed write leaves the former file whole and ends the command without a word.
    (void)writeExport(*path, sections, clock());
}

void Fenetre::bExportList_Click(int sideNumber)
{
    exportTo({section(side(sideNumber))});
}

void Fenetre::bExportLists1And2_Click()
{
    exportTo({section(m_side1), section(m_side2)});
}

void Fenetre::bCompare_Click()
{
    MessageRequest request;
    // The verdict is shown first, and the rows are marked once the message box closes.
    request.text = verdictText(compareLists(m_side1.model->entries(), m_side2.model->entries()));
    request.caption = ComparisonTitle;
    request.icon = MessageIcon::Information;
    request.buttons = MessageButtons::Ok;
    m_services.messages.show(this, request);
    m_marker->mark();
}

void Fenetre::bClearAll_Click()
{
    // The listings, drives and folders stay as they are; only the summaries, the rows and their
    // marks go.
    for (Side *side : {&m_side1, &m_side2}) {
        side->summary.clear();
        side->text->clear();
        side->model->clear();
    }
    // Clearing disables every command that needs a built list, including clearing itself, as when
    // the window was loaded.
    for (QPushButton *b : {m_side1.printList, m_side2.printList, m_compare, m_printAll, m_exportLists1And2,
                           m_side1.exportList, m_side2.exportList, m_clearAll})
        b->setEnabled(false);
}

void Fenetre::closeEvent(QCloseEvent *event)
{
    // Closing is refused while a list is being built or a content comparison runs, so neither is
    // cut off part way.
    if (m_listingInProgress || m_marker->comparing()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace velmora::folderlens
