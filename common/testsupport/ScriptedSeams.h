#pragma once
// Scripted stand-ins for the suite's seams: they record what a window asked and answer from a
// script, so that tests read back exact texts, captions, icons and command lines.
#include "DesktopServices.h"
#include "DragAndClipboard.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "PrinterSelection.h"
#include "ProcessRunner.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace velmora::test {

class ScriptedMessageBoxes : public MessageBoxes
{
public:
    MessageAnswer show(QWidget *parent, const MessageRequest &request) override;

    QList<MessageRequest> shown;
    // Answers given in order; when they run out, the box's default button answers.
    QList<MessageAnswer> answers;
    // Called while the box is "open" (for checks of the window's state at that moment).
    std::function<void(const MessageRequest &)> onShow;
};

class ScriptedProcessRunner : public ProcessRunner
{
public:
    bool shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle) override;
    bool startProgram(const QString &path, bool waitFlag, qint32 windowStyle) override;
    bool programExists(const QString &name) const override;

    struct Call
    {
        QString commandLine; // the command line, or the path given to startProgram
        bool waitFlag;
        qint32 windowStyle;
        bool exactPath = false;
    };
    QList<Call> calls;
    // The result of every start; by default the start succeeds.
    std::function<bool(const QString &)> result = [](const QString &) { return true; };
    QSet<QString> existingPrograms;
};

class ScriptedDesktopServices : public DesktopServices
{
public:
    bool openAddress(const QString &address) override;
    bool openFolder(const QString &path) override;

    QStringList addresses;
    QStringList folders;
    bool result = true;
};

class ScriptedFileDialogs : public FileDialogs
{
public:
    std::optional<QString> openFile(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> saveFile(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> browseForFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;

    struct Call
    {
        QString kind; // "open", "save" or "folder"
        FileDialogRequest request;
    };
    QList<Call> calls;
    // Answers given in order; nullopt stands for a cancelled dialog, and so does an empty script.
    // A save dialog's answer is the name as typed: it gets the default extension of the filter entry
    // selected (selectedFilters in order, else the request's own entry) as the real dialog gives it.
    QList<std::optional<QString>> answers;
    QList<int> selectedFilters;

private:
    std::optional<QString> next();
};

class ScriptedPrinterSelection : public PrinterSelection
{
public:
    std::optional<PrinterChoice> choose(QWidget *owner, const PrinterSelectionRequest &request) override;

    QList<PrinterSelectionRequest> requests;
    QList<std::optional<PrinterChoice>> answers;
};

class ScriptedClipboard : public Clipboard
{
public:
    void clear() override
    {
        ++clears;
        if (!refuses || !refuses(QString()))
            text.clear();
    }
    void setText(const QString &value) override
    {
        ++sets;
        if (!refuses || !refuses(value))
            text = value;
        else
            refused.append(value);
    }
    [[nodiscard]] QString heldText() const override { return loses ? QString() : text; }
    QString text;
    int clears = 0;
    int sets = 0;
    // A clipboard that refuses some texts without a word keeps what it held (clear() asks about an
    // empty text); the texts refused, in order.
    std::function<bool(const QString &)> refuses;
    QStringList refused;
    // A clipboard that loses every text at once: it reads back empty.
    bool loses = false;
};

class ScriptedDragSource : public DragSource
{
public:
    bool dragText(QWidget *, const QString &text) override
    {
        dragged.append(text);
        return dropped;
    }
    QStringList dragged;
    bool dropped = true;
};

} // namespace velmora::test
