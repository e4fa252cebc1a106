/*
 * Holds the list of particle records that QML draws and runs two emitters over it. Each emitter
 * appends records at the centre with random targets, sizes and colours. It then schedules
 * FlowTimer steps that move records to their targets or change their opacity through animateRow,
 * and finally removes them. animateRow stores each change's timing with the new values, so the
 * view animates to them. A spark's steps find their record by id, because rows shift as others go.
 * The burst's steps act on every row present at that moment. Randomness comes from the injected
 * function, clamped into [0, 1].
 */
#include "Pages/SmartClean/SmartCleanParticleModel.h"

#include "Platform/SystemColors.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace {

// The theme's light accent (TidewispTheme.accentLight).
QColor accentLight()
{
    return QColor::fromRgbF(0.35f, 0.55f, 1.0f);
}

QColor rgb(const SystemColors::Color &c)
{
    return QColor(c.red, c.green, c.blue);
}

// The unit picks a colour by floor(unit × count), capped at the last index so 1.0 still lands in
// range; e.g. three colours: 0.5 gives floor(1.5) = 1, and 1.0 gives 3, capped to 2.
QColor pick(std::span<const QColor> colors, double unit)
{
    const auto i = std::min<size_t>(colors.size() - 1, size_t(std::floor(unit * double(colors.size()))));
    return colors[i];
}

} // namespace

SmartCleanParticleModel::SmartCleanParticleModel(QObject *parent)
    : SmartCleanParticleModel(nullptr, nullptr, parent)
{
}

// Null arguments fall back to a real timer and the global QRandomGenerator; the one-argument
// constructor passes both as null.
SmartCleanParticleModel::SmartCleanParticleModel(std::shared_ptr<FlowTimer> timer, std::function<double()> random,
                                                 QObject *parent)
    : QAbstractListModel(parent)
    , m_timer(timer ? std::move(timer) : std::shared_ptr<FlowTimer>(FlowTimer::makeReal()))
    , m_random(random ? std::move(random) : [] { return QRandomGenerator::global()->generateDouble(); })
{
}

SmartCleanParticleModel::~SmartCleanParticleModel()
{
    // Drops the emitters' pending steps, which all name this model as owner, so none touches the
    // list after destruction.
    m_timer->cancelAll(this);
}

int SmartCleanParticleModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_particles.size());
}

QVariant SmartCleanParticleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_particles.size())
        return {};
    const Particle &p = m_particles.at(index.row());
    switch (role) {
    case ParticleIdRole: return p.particleId;
    case XRole: return p.x;
    case YRole: return p.y;
    case TargetXRole: return p.targetX;
    case TargetYRole: return p.targetY;
    case SizeRole: return p.size;
    case ColorRole: return p.color;
    case OpacityRole: return p.opacity;
    case DelayRole: return p.delay;
    case MoveSecondsRole: return p.moveSeconds;
    case MoveDelayRole: return p.moveDelay;
    case FadeSecondsRole: return p.fadeSeconds;
    case FadeDelayRole: return p.fadeDelay;
    default: return {};
    }
}

QHash<int, QByteArray> SmartCleanParticleModel::roleNames() const
{
    return {
        {ParticleIdRole, "particleId"}, {XRole, "x"}, {YRole, "y"}, {TargetXRole, "targetX"},
        {TargetYRole, "targetY"}, {SizeRole, "size"}, {ColorRole, "color"}, {OpacityRole, "opacity"},
        {DelayRole, "delay"}, {MoveSecondsRole, "moveSeconds"}, {MoveDelayRole, "moveDelay"},
        {FadeSecondsRole, "fadeSeconds"}, {FadeDelayRole, "fadeDelay"},
    };
}

QVariantMap SmartCleanParticleModel::get(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= m_particles.size())
        return out;
    const QModelIndex at = index(row);
    const auto names = roleNames();
    // The map's keys come from roleNames, so they are the same names QML binds.
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return out;
}

double SmartCleanParticleModel::uniform(double lo, double hi) const
{
    // Maps the random value linearly onto [lo, hi]; e.g. lo -100, hi 100 and a random 0.25 give
    // -50.
    return lo + std::clamp(m_random(), 0.0, 1.0) * (hi - lo);
}

int SmartCleanParticleModel::rowOf(int particleId) const
{
    // Linear search by id; ids come from the ever-increasing m_serial, so a removed particle's id
    // never matches a newer one.
    for (int i = 0; i < m_particles.size(); ++i)
        if (m_particles.at(i).particleId == particleId)
            return i;
    return -1;
}

void SmartCleanParticleModel::removeAll()
{
    // An empty list returns early: an insert or remove range of 0 to -1 is not a valid model
    // change.
    if (m_particles.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_particles.size()) - 1);
    m_particles.clear();
    endRemoveRows();
    emit countChanged();
}

void SmartCleanParticleModel::animateRow(int row, double seconds, double delay, bool move, double opacity)
{
    Particle &p = m_particles[row];
    // The timing is set with the values it animates, so the view reads both from the same
    // dataChanged. The row must be in range; callers pass a row just inserted or looked up.
    if (move) {
        p.moveSeconds = seconds;
        p.moveDelay = delay;
        p.x = p.targetX;
        p.y = p.targetY;
    }
    // A negative opacity leaves the opacity and its fade timing untouched.
    if (opacity >= 0) {
        p.fadeSeconds = seconds;
        p.fadeDelay = delay;
        p.opacity = opacity;
    }
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

void SmartCleanParticleModel::spawnCleaningParticle()
{
    // Built once, on the first spark.
    static const std::array<QColor, 3> colors{rgb(SystemColors::orange()), rgb(SystemColors::red()),
                                              rgb(SystemColors::yellow())};
    Particle p;
    p.particleId = ++m_serial;
    p.targetX = uniform(-100, 100);
    p.targetY = uniform(-100, 100);
    p.size = uniform(1, 3);
    p.color = pick(colors, std::clamp(m_random(), 0.0, 1.0));
    // The new record is appended at the end, at the centre with opacity 0 from the Particle
    // defaults.
    const int row = int(m_particles.size());
    beginInsertRows({}, row, row);
    m_particles.append(p);
    endInsertRows();
    emit countChanged();
    // Right after the insert, the record is sent to its target over 1.5 s while fading in to 0.6,
    // so the view sees it appear and start moving.
    animateRow(row, 1.5, 0, true, 0.6);

    const int id = p.particleId;
    // Looked up by id, since rows before it may have been removed by then; a particle emptied by
    // removeAll is not found and nothing happens.
    m_timer->after(1500, this, [this, id] {
        if (const int i = rowOf(id); i >= 0)
            animateRow(i, 0.5, 0, false, 0);
    });
    m_timer->after(2500, this, [this, id] {
        if (const int i = rowOf(id); i >= 0) {
            beginRemoveRows({}, i, i);
            m_particles.removeAt(i);
            endRemoveRows();
            emit countChanged();
        }
    });
}

void SmartCleanParticleModel::spawnCelebrationParticles()
{
    static const std::array<QColor, 6> colors{rgb(SystemColors::green()), rgb(SystemColors::teal()),
                                              rgb(SystemColors::blue()), rgb(SystemColors::yellow()),
                                              rgb(SystemColors::orange()), accentLight()};
    // The burst's rows start after whatever is already in the list.
    const int first = int(m_particles.size());
    QList<Particle> burst;
    for (int i = 0; i < 20; ++i) {
        // A polar point converted to x and y; e.g. direction 0 and distance 100 give a target of
        // (100, 0).
        const double direction = uniform(0, 2 * std::numbers::pi);
        const double distance = uniform(40, 120);
        Particle p;
        p.particleId = ++m_serial;
        p.targetX = std::cos(direction) * distance;
        p.targetY = std::sin(direction) * distance;
        p.size = uniform(2, 5);
        p.color = pick(colors, std::clamp(m_random(), 0.0, 1.0));
        burst.append(p);
    }
    // All 20 rows go in as one inserted block.
    beginInsertRows({}, first, first + int(burst.size()) - 1);
    m_particles.append(burst);
    endInsertRows();
    emit countChanged();

    // The flight takes what the list holds at 0.1 s, the fade what it holds
    // at 1.2 s: a spark that joined meanwhile goes with the burst.
    m_timer->after(100, this, [this] {
        for (int i = 0; i < m_particles.size(); ++i)
            animateRow(i, 1.0, 0.1, true, 0.8);
    });
    m_timer->after(1200, this, [this] {
        for (int i = 0; i < m_particles.size(); ++i)
            animateRow(i, 0.5, 0, false, 0);
    });
    // Empties everything present at 2 s, sparks included; their later steps then find nothing.
    m_timer->after(2000, this, [this] { removeAll(); });
}
