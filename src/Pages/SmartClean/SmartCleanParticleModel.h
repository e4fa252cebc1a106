#pragma once

#include "Platform/FlowTimer.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// The Smart Clean page's decorative particles: an ordered list of records that
// the cleaning and done views draw (a Repeater with SmartCleanParticleDot).
// Two emitters make, move, fade and remove them on the page's FlowTimer, so
// tests step their timings; a delayed step that no longer finds its particle
// does nothing.
//
// Roles of one record, in order: particleId (unique in the model), x, y
// (current offset from the centre of the particle area), targetX, targetY,
// size, color, opacity, delay (recorded, not drawn), and how the next change
// of x, y and opacity animates: moveSeconds, moveDelay, fadeSeconds, fadeDelay
// (ease-out curves; the emitters set them before the values they time).
//
// Main thread only. Rows are inserted, changed (dataChanged) and removed one
// by one, or all at once by removeAll(); never reset.
class SmartCleanParticleModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ParticleIdRole = Qt::UserRole + 1,
        XRole,
        YRole,
        TargetXRole,
        TargetYRole,
        SizeRole,
        ColorRole,
        OpacityRole,
        DelayRole,
        MoveSecondsRole,
        MoveDelayRole,
        FadeSecondsRole,
        FadeDelayRole,
    };

    struct Particle
    {
        int particleId = 0;
        double x = 0, y = 0, targetX = 0, targetY = 0, size = 0;
        QColor color;
        double opacity = 0, delay = 0;
        double moveSeconds = 0, moveDelay = 0, fadeSeconds = 0, fadeDelay = 0;
    };

    // `timer` runs the emitters' delayed steps and must outlive this model;
    // `random` returns a uniform number in [0, 1]. With no arguments (QML,
    // tests of drawing only) the model has its own real timer and
    // QRandomGenerator.
    explicit SmartCleanParticleModel(QObject *parent = nullptr);
    SmartCleanParticleModel(std::shared_ptr<FlowTimer> timer, std::function<double()> random,
                            QObject *parent = nullptr);
    ~SmartCleanParticleModel() override;

    int count() const { return int(m_particles.size()); }
    const QList<Particle> &particles() const { return m_particles; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Empties the list at once (no animation). Pending steps of the emptied
    // particles find nothing; a pending burst clear still clears what is
    // there when it comes due.
    Q_INVOKABLE void removeAll();

    // One spark of the cleaning view: appears at the centre, flies to a
    // random point within 100 points (each axis) over 1.5 s while fading in
    // to 0.6, fades out over 0.5 s from 1.5 s, and is removed at 2.5 s.
    Q_INVOKABLE void spawnCleaningParticle();

    // The done view's burst: 20 particles at the centre, each 40 to 120
    // points out in a random direction; at 0.1 s they fly out over 1 s after
    // 0.1 s while fading in to 0.8, at 1.2 s every particle in the list fades
    // out over 0.5 s, and at 2 s the list is emptied (whatever it holds).
    Q_INVOKABLE void spawnCelebrationParticles();

    // A record as a map of its roles (tests), or an empty map out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void countChanged();

private:
    double uniform(double lo, double hi) const;
    int rowOf(int particleId) const;
    // Sets the row's position to its target (`move`) and/or its opacity
    // (`opacity` >= 0), timed by an ease-out of `seconds` after `delay`.
    void animateRow(int row, double seconds, double delay, bool move, double opacity);

    std::shared_ptr<FlowTimer> m_timer;
    std::function<double()> m_random;
    QList<Particle> m_particles;
    int m_serial = 0;
};
