#pragma once

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <utility>

// A node of the software renderer that paints straight into the window with
// QPainter, from a copy of what its item looked like at the last sync. A
// QQuickPaintedItem keeps a pixmap of its whole size on that renderer (and
// detaches a second while the scene graph still holds the first); a surface
// drawn this way holds nothing but its look, and costs only the pixels of
// the region being redrawn (the renderer clips to it).
//
// `Look` is a value type; `paint(QPainter *, const Look &)` draws it in item
// coordinates. render() runs where the renderer runs (the render thread in a
// threaded loop), which is why it reads the copy and never the item.
template <class Look>
class SoftwarePaintNode : public QSGRenderNode
{
public:
    using Paint = void (*)(QPainter *, const Look &);

    SoftwarePaintNode(QQuickWindow *window, Paint paint)
        : m_window(window)
        , m_paint(paint)
    {
    }

    // Called at sync (the main thread waits): the look to draw and the
    // item's bounds. Marks the node dirty.
    void setLook(Look look, const QRectF &bounds)
    {
        m_look = std::move(look);
        m_bounds = bounds;
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState *state) override
    {
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        // The clip is in window coordinates: set it before the transform.
        if (state->clipRegion() && !state->clipRegion()->isEmpty())
            painter->setClipRegion(*state->clipRegion(), Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        m_paint(painter, m_look);
    }

    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return m_bounds; }

private:
    QQuickWindow *m_window;
    Paint m_paint;
    Look m_look;
    QRectF m_bounds;
};

// Whether `window` draws with the software renderer (where SoftwarePaintNode
// is the node to use); false without a window.
inline bool drawsInSoftware(const QQuickWindow *window)
{
    return window && window->rendererInterface()
           && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}
