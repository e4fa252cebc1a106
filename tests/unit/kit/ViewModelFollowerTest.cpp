/*
 * Drives ViewModelFollower<QObject> through an Owner whose hooks each append a line to a shared
 * list, so every test compares the exact order of calls. connect wires the view model's
 * objectNameChanged to Owner and returns those connections. leave runs before every connect and on
 * follow(nullptr). The followed view model's death runs gone when given, else leave. follow()
 * returns whether the followed object changed, and get() reads null once it is destroyed.
 */
#include "Engine/ViewModelFollower.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list model's stand-in: it follows the object name of a view model (any
// QObject) and writes down every hook the follower calls, in order.
struct Owner : QObject
{
    // Shared rather than owned outright, so a test can keep reading the record after the Owner is
    // destroyed.
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    ViewModelFollower<QObject> viewModel;

    // With separateGone false, the gone hook is an empty std::function, and the followed view
    // model's death is then reported through leave instead.
    explicit Owner(bool separateGone = false)
        : viewModel(this, ViewModelFollower<QObject>::Hooks{
                              .connect =
                                  [this](QObject *vm) {
                                      calls->append(QStringLiteral("connect ") + vm->objectName());
                                      // The returned connections let the follower cut them on a
                                      // switch: after following b, renaming a is no longer heard.
                                      return QList{QObject::connect(vm, &QObject::objectNameChanged, this,
                                                                    [this](const QString &name) {
                                                                        calls->append(QStringLiteral("heard ") + name);
                                                                    })};
                                  },
                              .leave = [this] { calls->append(QStringLiteral("leave")); },
                              .gone = separateGone ? std::function<void()>([this] { calls->append(QStringLiteral("gone")); })
                                                   : std::function<void()>(),
                          })
    {
    }
};

std::unique_ptr<QObject> viewModelNamed(const QString &name)
{
    auto vm = std::make_unique<QObject>();
    vm->setObjectName(name);
    return vm;
}

TEST(ViewModelFollowerTest, FollowsOneViewModelAndIgnoresTheOldOneAfterASwitch)
{
    Owner owner;
    const auto a = viewModelNamed("a");
    const auto b = viewModelNamed("b");

    // The first follow reports leave before connect although nothing was followed yet; the
    // repeated follow(a) returns false and adds no line.
    EXPECT_TRUE(owner.viewModel.follow(a.get()));
    EXPECT_FALSE(owner.viewModel.follow(a.get())) << "the same view model again changes nothing";
    a->setObjectName("a2");
    EXPECT_EQ(*owner.calls, (QStringList{"leave", "connect a", "heard a2"}));
    EXPECT_EQ(owner.viewModel.get(), a.get());

    owner.calls->clear();
    EXPECT_TRUE(owner.viewModel.follow(b.get()));
    a->setObjectName("a3");
    b->setObjectName("b2");
    EXPECT_EQ(*owner.calls, (QStringList{"leave", "connect b", "heard b2"}));

    owner.calls->clear();
    // Clearing is a change: it returns true and runs only leave, and renaming b afterwards reaches
    // nothing.
    EXPECT_TRUE(owner.viewModel.follow(nullptr));
    b->setObjectName("b3");
    EXPECT_EQ(*owner.calls, QStringList{"leave"}) << "none followed: nothing connected";
    EXPECT_EQ(owner.viewModel.get(), nullptr);
}

TEST(ViewModelFollowerTest, TheFollowedViewModelsDestructionLeavesOnceAndAnOldOnesNever)
{
    struct Case
    {
        bool separateGone;
        QString hookOnDeath;
    };
    for (const Case &c : {Case{false, "leave"}, Case{true, "gone"}}) {
        SCOPED_TRACE(c.hookOnDeath.toStdString());
        Owner owner(c.separateGone);
        auto a = viewModelNamed("a");
        auto b = viewModelNamed("b");
        owner.viewModel.follow(a.get());
        owner.viewModel.follow(b.get());
        owner.calls->clear();

        // a was followed before b, so its destruction must run no hook at all.
        a.reset();
        EXPECT_TRUE(owner.calls->isEmpty()) << "an old view model's death is not the list's business";

        b.reset();
        EXPECT_EQ(*owner.calls, QStringList{c.hookOnDeath});
        EXPECT_EQ(owner.viewModel.get(), nullptr);
        EXPECT_FALSE(owner.viewModel.follow(nullptr)) << "a dead view model reads as none";

        // A new view model, possibly at the dead one's address, is followed anew.
        const auto next = viewModelNamed("next");
        owner.calls->clear();
        EXPECT_TRUE(owner.viewModel.follow(next.get()));
        // Following anew runs leave then connect, as the very first follow did, although the last
        // followed view model is dead.
        EXPECT_EQ(*owner.calls, (QStringList{"leave", "connect next"}));
    }
}

TEST(ViewModelFollowerTest, AViewModelOutlivingItsListReachesNothing)
{
    auto vm = viewModelNamed("a");
    auto owner = std::make_unique<Owner>();
    owner->viewModel.follow(vm.get());
    const std::shared_ptr<QStringList> calls = owner->calls;
    calls->clear();
    // The Owner, and with it the follower, goes first while vm lives on; renaming and then
    // destroying vm must reach no hook.
    owner.reset();
    // A hook left connected would run on the freed list here (the sanitized
    // build stops on it) and write down its call.
    vm->setObjectName("after");
    vm.reset();
    EXPECT_TRUE(calls->isEmpty());
}

} // namespace
