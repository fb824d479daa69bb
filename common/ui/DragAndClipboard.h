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
};

class QtDragSource final : public DragSource
{
public:
    bool dragText(QWidget *source, const QString &text) override;
};

} // namespace velmora
