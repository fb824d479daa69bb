/*
 * Builds the import preview dialog. The statement's operations fill a tree of tickable rows, and
 * for a CSV statement a combo box per column role sits above it. The operations are recomputed
 * whenever a combo changes. fill rebuilds the rows from m_operations, checking each against the
 * book for duplicates. updateSummary recounts ticked rows after every rebuild or tick change and
 * enables Import only when at least one row is ticked. tickedOperations maps ticked rows back to
 * m_operations by position, so the tree's row order must stay that of the vector.
 */
#include "ImportWindow.h"

#include "AccessKeys.h"
#include "AccountBook.h"
#include "StatementImport.h"
#include "Twips.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora::accountbook {

const QString ImportWindow::AlreadyThere = QStringLiteral("Déjà dans le carnet");

namespace {

// One column role: the combo's object name, its caption with access key, and the CsvColumns field
// it sets. The same table creates the combos and reads them back in mappingChanged.
struct ColumnBox
{
    const char *name;
    const char *caption;
    int CsvColumns::*member;
};

constexpr ColumnBox ColumnBoxes[] = {
    {"cDate", "&Date :", &CsvColumns::date},
    {"cText", "&Libellé :", &CsvColumns::text},
    {"cAmount", "&Montant :", &CsvColumns::amount},
    {"cDebit", "Dé&bit :", &CsvColumns::debit},
    {"cCredit", "C&rédit :", &CsvColumns::credit},
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(withoutAccessKey(caption));
    // Neither button is made default, so Enter is not turned into a button press by the dialog's
    // default-button handling.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// A one-line label with the room its font's full line height asks for.
QLabel *lineLabel(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Two pixels beyond the font's line height.
    l->setMinimumHeight(l->fontMetrics().height() + 2);
    return l;
}

// Joins the duplicate note and the note on unstorable characters with " ; ". One lacking character
// takes the singular wording, several the plural.
QString remarkFor(bool alreadyThere, const QString &text)
{
    QStringList parts;
    if (alreadyThere)
        parts.append(ImportWindow::AlreadyThere);
    const QStringList lacking = charactersWindows1252Lacks(text);
    if (!lacking.isEmpty()) {
        QStringList shown;
        for (const QString &character : lacking)
            shown.append(QStringLiteral("« ") + character + QStringLiteral(" »"));
        parts.append((lacking.size() == 1 ? QStringLiteral("%1 ne s'enregistre pas dans le carnet : il serait "
                                                           "enregistré comme « ? »")
                                          : QStringLiteral("%1 ne s'enregistrent pas dans le carnet : ils seraient "
                                                           "enregistrés comme « ? »"))
                         .arg(shown.join(QStringLiteral(", "))));
    }
    return parts.join(QStringLiteral(" ; "));
}

} // namespace

ImportWindow::ImportWindow(QWidget *owner, const AccountBook &book, StatementFile statement)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_book(book),
      m_statement(std::move(statement))
{
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(QStringLiteral("Importer un relevé"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    m_lSummary = lineLabel(this, "lSummary");
    layout->addWidget(m_lSummary);

    // Only a CSV statement gets the group box. For other formats m_gColumns stays nullptr, which
    // columnBox tests.
    if (m_statement.csv) {
        m_gColumns = new QGroupBox(QStringLiteral("Colonnes du relevé"), this);
        m_gColumns->setObjectName(QStringLiteral("gColumns"));
        m_gColumns->setAccessibleName(m_gColumns->title());
        auto *form = new QFormLayout(m_gColumns);
        for (const ColumnBox &box : ColumnBoxes) {
            auto *combo = new QComboBox(m_gColumns);
            combo->setObjectName(QString::fromLatin1(box.name));
            const QString caption = QString::fromUtf8(box.caption);
            // The access key is removed, then the trailing " :" is chopped, so "&Date :" gives the
            // accessible name "Date".
            combo->setAccessibleName(withoutAccessKey(caption).chopped(2));
            // The data -1 stands for no column; every other item carries its header column index.
            combo->addItem(QStringLiteral("(aucune)"), -1);
            for (int c = 0; c < m_statement.csv->header.size(); ++c)
                combo->addItem(m_statement.csv->header[c], c);
            combo->setCurrentIndex(combo->findData(m_statement.csv->guessed.*box.member));
            auto *label = new QLabel(caption, m_gColumns);
            // box.name + 1 skips the leading "c", so "cDate" gives the label name "lDate".
            label->setObjectName(QStringLiteral("l") + QString::fromLatin1(box.name + 1));
            label->setBuddy(combo);
            form->addRow(label, combo);
            connect(combo, &QComboBox::currentIndexChanged, this, &ImportWindow::mappingChanged);
        }
        layout->addWidget(m_gColumns);
    }

    m_lStatus = lineLabel(this, "lStatus");
    layout->addWidget(m_lStatus);

    QLabel *listLabel = lineLabel(this, "lOperations", QStringLiteral("&Opérations du relevé :"));
    layout->addWidget(listLabel);
    m_tvOperations = new QTreeWidget(this);
    m_tvOperations->setObjectName(QStringLiteral("tvOperations"));
    m_tvOperations->setAccessibleName(QStringLiteral("Opérations du relevé"));
    m_tvOperations->setRootIsDecorated(false);
    m_tvOperations->setUniformRowHeights(true);
    m_tvOperations->setAllColumnsShowFocus(true);
    m_tvOperations->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tvOperations->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tvOperations->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Libellé"), QStringLiteral("Montant"),
                                     QStringLiteral("Sens"), QStringLiteral("Remarque")});
    m_tvOperations->header()->setStretchLastSection(true);
    m_tvOperations->installEventFilter(this);
    listLabel->setBuddy(m_tvOperations);
    layout->addWidget(m_tvOperations, 1);
    connect(m_tvOperations, &QTreeWidget::itemChanged, this, [this] { updateSummary(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_bImport = button(this, "bImport", QStringLiteral("&Importer"));
    m_bCancel = button(this, "bCancel", QStringLiteral("&Annuler"));
    buttons->addWidget(m_bImport);
    buttons->addWidget(m_bCancel);
    layout->addLayout(buttons);
    connect(m_bImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(twipsSize(11000, 6600));
    // With needsMapping, the operations are computed from the preset combos and lStatus shows any
    // error. Otherwise the statement's own result is used as it stands.
    if (m_statement.csv && m_statement.needsMapping)
        mappingChanged();
    else {
        m_operations = m_statement.result.operations;
        fill();
    }
    m_tvOperations->setFocus();
}

QComboBox *ImportWindow::columnBox(const char *name) const
{
    return m_gColumns ? m_gColumns->findChild<QComboBox *>(QString::fromLatin1(name)) : nullptr;
}

void ImportWindow::mappingChanged()
{
    CsvColumns columns;
    // Every box exists here: this runs only for a CSV statement, whose constructor created all
    // five.
    for (const ColumnBox &box : ColumnBoxes)
        columns.*box.member = columnBox(box.name)->currentData().toInt();
    const StatementResult result = csvOperations(*m_statement.csv, columns);
    m_operations = result.operations;
    m_lStatus->setText(result.error);
    fill();
}

void ImportWindow::fill()
{
    // Blocking signals stops each setCheckState from firing itemChanged and a summary per row. The
    // summary is computed once at the end instead.
    const QSignalBlocker blocker(m_tvOperations);
    m_tvOperations->clear();
    // One flag per operation, indexed in step with m_operations.
    const std::vector<bool> there = operationsInBook(m_book, m_operations);
    m_alreadyThere = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(m_operations.size()));
    for (std::size_t i = 0; i < m_operations.size(); ++i) {
        const OperationRow row = statementRow(m_operations[i]);
        auto *item = new QTreeWidgetItem;
        item->setText(DateColumn, row.date);
        item->setText(TextColumn, row.description);
        item->setText(AmountColumn, row.operation.mid(2));
        // A zero amount is shown as a deposit.
        item->setText(KindColumn, m_operations[i].amount >= 0 ? QStringLiteral("Dépôt") : QStringLiteral("Retrait"));
        item->setText(RemarkColumn, remarkFor(there[i], row.description));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Operations already in the book start unticked; the rest start ticked. The bool adds 0 or
        // 1 to the count below.
        item->setCheckState(DateColumn, there[i] ? Qt::Unchecked : Qt::Checked);
        m_alreadyThere += there[i];
        items.append(item);
    }
    m_tvOperations->addTopLevelItems(items);
    if (!items.isEmpty())
        m_tvOperations->setCurrentItem(items.front());
    // The remark column is left out because it stretches as the header's last section.
    for (int c = DateColumn; c < RemarkColumn; ++c)
        m_tvOperations->resizeColumnToContents(c);
    updateSummary();
}

void ImportWindow::updateSummary()
{
    int ticked = 0;
    for (int r = 0; r < m_tvOperations->topLevelItemCount(); ++r)
        ticked += isTicked(r);
    const int count = int(m_operations.size());
    m_lSummary->setText(QStringLiteral("%1 opération(s) dans « %2 », dont %3 déjà dans le carnet ; %4 cochée(s) à "
                                       "importer.")
                            .arg(count)
                            .arg(m_statement.fileName)
                            .arg(m_alreadyThere)
                            .arg(ticked));
    m_bImport->setEnabled(ticked > 0);
}

bool ImportWindow::isTicked(int row) const
{
    const QTreeWidgetItem *item = m_tvOperations->topLevelItem(row);
    return item && item->checkState(DateColumn) == Qt::Checked;
}

void ImportWindow::setTicked(int row, bool ticked)
{
    if (QTreeWidgetItem *item = m_tvOperations->topLevelItem(row))
        item->setCheckState(DateColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

std::vector<StatementOperation> ImportWindow::tickedOperations() const
{
    std::vector<StatementOperation> ticked;
    // Both bounds keep the row index valid for the tree and for the vector.
    for (int r = 0; r < m_tvOperations->topLevelItemCount() && r < int(m_operations.size()); ++r)
        if (isTicked(r))
            ticked.push_back(m_operations[std::size_t(r)]);
    return ticked;
}

bool ImportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tvOperations && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Space without modifiers toggles the current row's tick. That toggle fires
        // itemChanged and so updates the summary. The key is consumed even with no current row, so
        // the tree's own Space handling never runs.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = m_tvOperations->currentIndex();
            if (current.isValid())
                setTicked(current.row(), !isTicked(current.row()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::accountbook
