#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// The view model a list model follows, with the wiring every such list needs:
// the old view model's signals, its destruction included, never reach the
// list once it follows another (or none), and a view model that dies while
// followed leaves the list as if it had been set to none.
//
//     m_viewModel(this, {.connect = [this](Vm *vm) { return QList{connect(vm, &Vm::changed, this, &List::sync)}; },
//                        .leave = [this] { removeAll(); }})
//     void List::setViewModel(Vm *vm) { if (m_viewModel.follow(vm)) { sync(); emit viewModelChanged(); } }
//
// The owner is a QObject that holds the follower as a member; every
// connection made here has the owner as its context, so none outlives it.
// Main thread (the owner's) only.
template <class ViewModel>
class ViewModelFollower
{
public:
    struct Hooks
    {
        // Connects the owner to the signals of `vm` that it follows and
        // returns those connections. Empty: nothing but the destruction is
        // followed.
        std::function<QList<QMetaObject::Connection>(ViewModel *vm)> connect = {};
        // Drops what the owner shows of the view model it stops following;
        // called on a switch, before the new one is followed. Empty: nothing.
        std::function<void()> leave = {};
        // Called once the followed view model is destroyed (get() is then
        // null). Empty: `leave` is called in its place.
        std::function<void()> gone = {};
    };

    ViewModelFollower(QObject *owner, Hooks hooks)
        : m_owner(owner)
        , m_hooks(std::move(hooks))
    {
    }
    ~ViewModelFollower() { disconnectAll(); }
    ViewModelFollower(const ViewModelFollower &) = delete;
    ViewModelFollower &operator=(const ViewModelFollower &) = delete;

    // The view model followed; null when none is, or once it was destroyed.
    ViewModel *get() const { return m_viewModel.data(); }
    operator ViewModel *() const { return get(); }
    ViewModel *operator->() const { return get(); }

    // Follows `vm` (null: none) from now on. Returns false, and changes
    // nothing, when `vm` is the one followed already. Otherwise disconnects
    // every connection to the old view model, calls `leave`, then makes `vm`
    // the one followed, connects it through `connect` and follows its
    // destruction, and returns true: the owner then shows the new one's
    // state and announces the change. Never calls `connect` for null.
    bool follow(ViewModel *vm)
    {
        if (vm == m_viewModel.data())
            return false;
        disconnectAll();
        if (m_hooks.leave)
            m_hooks.leave();
        m_viewModel = vm;
        if (vm) {
            if (m_hooks.connect)
                m_connections = m_hooks.connect(vm);
            m_connections.append(QObject::connect(vm, &QObject::destroyed, m_owner, [this] { onDestroyed(); }));
        }
        return true;
    }

private:
    void disconnectAll()
    {
        for (const QMetaObject::Connection &c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
    }

    void onDestroyed()
    {
        // The dead object's connections are gone with it.
        m_connections.clear();
        m_viewModel.clear();
        if (m_hooks.gone)
            m_hooks.gone();
        else if (m_hooks.leave)
            m_hooks.leave();
    }

    QObject *m_owner;
    Hooks m_hooks;
    QPointer<ViewModel> m_viewModel;
    QList<QMetaObject::Connection> m_connections;
};
