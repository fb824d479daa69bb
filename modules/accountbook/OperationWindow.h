#pragma once
// The deposit and withdrawal dialogs, twins that differ only in their caption and in the sign
// written before the amount (AdditionWindow "+ ", WithdrawalWindow "- ").
//
// The date box holds today's date while "Date d'aujourd'hui" is checked; Enter moves from the date
// to the amount and from the amount to the description, where it confirms like "&Ok"; a full stop
// typed in the amount becomes the regional decimal separator. "&Ok" checks the date, then the
// amount, with the book's own conversions, and inserts the operation into the owner's book.
// Escape does nothing; neither button is a default button. A description holding characters that the
// book's file cannot keep shows a warning sign as it is typed or pasted, and "&Ok" asks whether to
// keep it (they will be stored as "?") or to correct it.
#include "AccountBook.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::accountbook {

class MainWindow;

class OperationWindow : public QDialog
{
public:
    // The texts of the two checks.
    static const QString InvalidDate;
    static const QString InvalidAmount;

    [[nodiscard]] QLineEdit *tDate() const { return m_tDate; }
    [[nodiscard]] QLineEdit *tAmount() const { return m_tAmount; }
    [[nodiscard]] QLineEdit *tDescription() const { return m_tDescription; }
    [[nodiscard]] QCheckBox *cTodaysDate() const { return m_cTodaysDate; }
    [[nodiscard]] QPushButton *bOk() const { return m_bOk; }
    [[nodiscard]] QPushButton *bCancel() const { return m_bCancel; }
    [[nodiscard]] QString sign() const { return m_sign; }

    // Opens the dialog on a row of the book instead of a new entry: its date, amount and description
    // in the boxes (none cut to the boxes' lengths), "Date d'aujourd'hui" cleared; "&Ok" then
    // replaces that row.
    void fillFrom(const OperationRow &row, int replacing);
    [[nodiscard]] int replacing() const { return m_replacing; }

    // The handlers.
    void applyTodaysDate();
    void okCommand();

protected:
    OperationWindow(MainWindow &owner, const QString &caption, const QString &sign, const QString &name);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &message, QLineEdit *box);
    // A description holding characters the book's file cannot keep is kept only when the user says
    // so; otherwise the focus goes back to it.
    bool mayKeepDescription();

    MainWindow &m_owner;
    QString m_sign;
    QLineEdit *m_tDate;
    QLineEdit *m_tAmount;
    QLineEdit *m_tDescription;
    QCheckBox *m_cTodaysDate;
    QPushButton *m_bOk;
    QPushButton *m_bCancel;
    bool m_opened = false;
    int m_replacing = -1;
};

} // namespace velmora::accountbook
