#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Gives the heap's free pages back to the system after a page is torn down.
// A page leaves behind many small freed blocks (its items, nodes, images and
// models) spread over the heap; malloc keeps such pages for later and the
// window's resident memory grows with every page visited. One trim a little
// after the teardown (the scene graph frees its part at the next sync)
// returns them. Before the trim, each engine that asked for the singleton
// collects its JavaScript garbage (the page's wrappers and bindings) and drops
// the compiled types no live object uses (a page's own components, made again
// from the binary's cache when the page comes back); then the images no view
// shows and the main thread's cached font engines (with their glyph caches)
// are dropped, so that their memory is free when malloc is trimmed.
//
// Main thread only. Exposed to QML as the singleton `HeapTrim`: one object
// for the process, whichever engine asks.
class HeapTrim : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Time between the last teardown and the trim.
    static constexpr int kDelayMs = 1000;

    // The process's one trim, with `engine` added to those it trims (see
    // addEngine; a null engine adds none). QML reaches it only through here:
    // the constructor is private because QML builds a default-constructible
    // singleton afresh for each engine and never calls this factory, and a
    // trim no engine has asked for collects nothing.
    static HeapTrim *create(QQmlEngine *engine, QJSEngine *);

    // Trims kDelayMs after the last call (calls in between push it back, so
    // a burst of teardowns costs one trim). Never blocks.
    Q_INVOKABLE void afterTeardown();
    // Also collects and trims `engine`'s caches at each trim, for as long as
    // it lives; an engine given twice counts once. create() does this.
    void addEngine(QQmlEngine *engine);
    // Whether a trim is waiting.
    bool pending() const { return m_timer.isActive(); }
    // How many trims have run in this process.
    int trims() const { return m_trims; }

private:
    explicit HeapTrim(QObject *parent = nullptr);
    void trim();

    QTimer m_timer;
    QList<QPointer<QQmlEngine>> m_engines;
    int m_trims = 0;
};
