#pragma once

#include "Utilities/SoftwareLookCache.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

#include <cmath>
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
//
// Given a `CacheKey`, a look drawn fully opaque and only moved (no scale or
// turn) is drawn once into an image of the shared SoftwareLookCache and
// blitted from there: a list's rows repeat the same few looks on every
// scrolled frame. The image is drawn at the item's place to a quarter of a
// device pixel, so its edges match a direct draw. A look met for the first
// time is drawn directly and kept only if it is drawn again, so a look that
// changes every frame (a bar springing to its width) neither pays for an
// image nor pushes the lasting ones out.
template <class Look>
class SoftwarePaintNode : public QSGRenderNode
{
public:
    using Paint = void (*)(QPainter *, const Look &);
    // What identifies a look's pixels, and where it paints (item coordinates,
    // its antialiased edges and any line outside the shape included).
    struct Cached
    {
        QByteArray key;
        QRectF extent;
    };
    using CacheKey = Cached (*)(const Look &);

    SoftwarePaintNode(QQuickWindow *window, Paint paint, CacheKey cacheKey = nullptr)
        : m_window(window)
        , m_paint(paint)
        , m_cacheKey(cacheKey)
    {
    }

    // Called at sync (the main thread waits): the look to draw and the
    // item's bounds. Marks the node dirty.
    void setLook(Look look, const QRectF &bounds)
    {
        m_look = std::move(look);
        m_bounds = bounds;
        if (m_cacheKey) {
            Cached cached = m_cacheKey(m_look);
            if (cached.key != m_cached.key || cached.extent != m_cached.extent)
                m_drawnBefore = false;
            m_cached = std::move(cached);
        }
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
        const QTransform transform = matrix()->toTransform();
        painter->setOpacity(inheritedOpacity());
        const bool blitted = m_cacheKey && drawCached(painter, transform);
        m_drawnBefore = true;
        if (blitted)
            return;
        painter->setTransform(transform);
        m_paint(painter, m_look);
    }

    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return m_bounds; }

private:
    // Blits the look's image at its place; false (nothing drawn) where a
    // direct draw is needed: a scale or turn, a translucent subtree, an image
    // the cache would not keep, or a look no node has drawn twice.
    bool drawCached(QPainter *painter, const QTransform &transform)
    {
        // Translucency applied to the whole image would blend the line and
        // the fill as one, unlike a direct draw.
        if (transform.type() > QTransform::TxTranslate || inheritedOpacity() < 1)
            return false;
        const QRectF extent = m_cached.extent;
        if (extent.isEmpty())
            return false;
        const qreal dpr = painter->device()->devicePixelRatio();
        const QPointF device((transform.dx() + extent.x()) * dpr, (transform.dy() + extent.y()) * dpr);
        QPoint base(int(std::floor(device.x())), int(std::floor(device.y())));
        int quarterX = int(std::lround((device.x() - base.x()) * 4));
        int quarterY = int(std::lround((device.y() - base.y()) * 4));
        if (quarterX == 4) {
            quarterX = 0;
            ++base.rx();
        }
        if (quarterY == 4) {
            quarterY = 0;
            ++base.ry();
        }
        const QSize size(int(std::ceil(extent.width() * dpr)) + 1, int(std::ceil(extent.height() * dpr)) + 1);
        SoftwareLookCache &cache = SoftwareLookCache::shared();
        if (!cache.keeps(qsizetype(size.width()) * size.height() * 4))
            return false;

        QByteArray key = m_cached.key;
        key.append(reinterpret_cast<const char *>(&dpr), sizeof dpr);
        key.append(char(quarterX)).append(char(quarterY));
        QImage image = cache.find(key);
        if (image.isNull()) {
            if (!m_drawnBefore)
                return false;
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            image.setDevicePixelRatio(dpr);
            QPainter onImage(&image);
            onImage.translate(quarterX / (4 * dpr) - extent.x(), quarterY / (4 * dpr) - extent.y());
            m_paint(&onImage, m_look);
            onImage.end();
            cache.insert(key, image);
        }
        painter->setTransform(QTransform::fromTranslate(base.x() / dpr, base.y() / dpr));
        painter->drawImage(QPointF(0, 0), image);
        return true;
    }

    QQuickWindow *m_window;
    Paint m_paint;
    CacheKey m_cacheKey;
    Look m_look;
    Cached m_cached;
    // Whether this node has drawn its current look already (written at sync
    // and at render, which never overlap).
    bool m_drawnBefore = false;
    QRectF m_bounds;
};

// Whether `window` draws with the software renderer (where SoftwarePaintNode
// is the node to use); false without a window.
inline bool drawsInSoftware(const QQuickWindow *window)
{
    return window && window->rendererInterface()
           && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}
