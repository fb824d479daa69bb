#pragma once
// The preview of a bank statement before its import ("Importer un relevé"): one row per operation
// with its date, text, amount, "Dépôt" or "Retrait", a tick box and a remark. Operations the book
// already holds are marked "Déjà dans le carnet" and left unticked; a text with characters that
// the book's file cannot store names them. Space ticks or unticks the focused row. For a CSV file,
// combo boxes choose the columns that hold the date, the text and the amount (or the debit and the
// credit), preset to those its header names.
//
// "&Importer" (enabled while a row is ticked) closes the window accepted; the main window then
// inserts the ticked operations. "&Annuler" and Escape change nothing.
#include "BankStatement.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace velmora::accountbook {

class AccountBook;

class ImportWindow : public QDialog
{
public:
    enum Column { DateColumn, TextColumn, AmountColumn, KindColumn, RemarkColumn };
    static const QString AlreadyThere;

    ImportWindow(QWidget *owner, const AccountBook &book, StatementFile statement);

    [[nodiscard]] QTreeWidget *tvOperations() const { return m_tvOperations; }
    [[nodiscard]] QPushButton *bImport() const { return m_bImport; }
    [[nodiscard]] QPushButton *bCancel() const { return m_bCancel; }
    [[nodiscard]] QLabel *lSummary() const { return m_lSummary; }
    [[nodiscard]] QLabel *lStatus() const { return m_lStatus; }
    // The column boxes of a CSV statement (nullptr for other formats): cDate, cText, cAmount,
    // cDebit, cCredit.
    [[nodiscard]] QComboBox *columnBox(const char *name) const;

    [[nodiscard]] const std::vector<StatementOperation> &operations() const { return m_operations; }
    [[nodiscard]] std::vector<StatementOperation> tickedOperations() const;
    void setTicked(int row, bool ticked);
    [[nodiscard]] bool isTicked(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mappingChanged();
    void fill();
    void updateSummary();

    const AccountBook &m_book;
    StatementFile m_statement;
    std::vector<StatementOperation> m_operations;
    QLabel *m_lSummary;
    QLabel *m_lStatus;
    QGroupBox *m_gColumns = nullptr;
    QTreeWidget *m_tvOperations;
    QPushButton *m_bImport;
    QPushButton *m_bCancel;
    int m_alreadyThere = 0;
};

} // namespace velmora::accountbook
