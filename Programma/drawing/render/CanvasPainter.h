#pragma once

#include <QPainter>

// The painter a canvas draws with, used as a QPainter pointer. While pens
// are deferred, a pen set through it reaches the painter only when the
// painter itself is next used through it: lines the canvas writes straight
// into the image need no painter pen, and setting one for every element's
// colour was a fair part of a redraw. Testing it for null does not count
// as a use.
class CCanvasPainter
{
public:
    CCanvasPainter& operator=(QPainter* painter)
    {
        // The pen set so far belongs to the painter it was set for.
        Flush();
        m_painter = painter;
        ++m_uses;
        return *this;
    }
    QPainter* operator->() const { return Used(); }
    QPainter& operator*() const { return *Used(); }
    operator QPainter*() const { return Used(); }
    explicit operator bool() const { return m_painter != nullptr; }

    // How many times the painter was handed out: while this stays, nothing
    // used it through here, so its state is as it was.
    unsigned Uses() const { return m_uses; }
    bool Deferring() const { return m_defer; }

    // The painter as it is, its pen possibly behind the canvas's.
    QPainter* Raw() const { return m_painter; }
    // The pen the painter will have at its next use.
    const QPen& NextPen() const { return m_pending ? *m_pending : m_painter->pen(); }

    // The pen must outlive its wait: the canvas's pen cache holds it.
    void SetPen(const QPen& pen)
    {
        if (m_defer)
            m_pending = &pen;
        else if (m_painter)
            m_painter->setPen(pen);
    }
    // Returns whether pens were deferred before; turning it off hands the
    // waiting pen over.
    bool DeferPens(bool defer)
    {
        const bool was = m_defer;
        m_defer = defer;
        // Whatever was done to the painter meanwhile went past this.
        ++m_uses;
        if (!defer)
            Flush();
        return was;
    }
    void Flush() const
    {
        if (const QPen* pen = m_pending) {
            m_pending = nullptr;
            if (m_painter)
                m_painter->setPen(*pen);
        }
    }

private:
    QPainter* Used() const
    {
        ++m_uses;
        Flush();
        return m_painter;
    }

    QPainter* m_painter = nullptr;
    mutable const QPen* m_pending = nullptr;
    mutable unsigned m_uses = 0;
    bool m_defer = false;
};
