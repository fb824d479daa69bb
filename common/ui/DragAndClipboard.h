#pragma once
// The seams for the clipboard and for dragging a text out of a window towards another program.
#include <QString>

class QWidget;

namespace velmora {

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const QString &text) = 0;
    // What the clipboard holds now as text, read back from the desktop (empty when it holds none).
    // Putting a text there can fail without a word (an X11 selection owner that cannot be set, a
    // compositor that keeps the former selection): whoever must know reads it back.
    [[nodiscard]] virtual QString heldText() const = 0;
};

class DragSource
{
public:
    virtual ~DragSource() = default;
    // Starts dragging the text from the widget, offering the copy effect only; true when a target
    // took it with that effect, false when it was dropped nowhere or refused.
    virtual bool dragText(QWidget *source, const QString &text) = 0;
};

class QtClipboard final : public Clipboard
{
public:
    void clear() override;
    void setText(const QString &text) override;
    [[nodiscard]] QString heldText() const override;
};

class QtDragSource final : public DragSource
{
public:
    bool dragText(QWidget *source, const QString &text) override;
};

} // namespace velmora
