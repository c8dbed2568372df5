#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace telvane {

// Runs blocking work (a poll tick, a keyring lookup, a request) on a pool
// thread and hands its result to `then` on the GUI thread, unless the owner
// is gone by then. The application object waits for the pool before it is
// torn down, so work never outlives it.
template <class Owner, class Work, class Then>
void runOffMain(QThreadPool& pool, std::weak_ptr<Owner> owner, Work work, Then then) {
    using Value = std::invoke_result_t<Work&>;
    pool.start([owner = std::move(owner), work = std::move(work), then = std::move(then)]() mutable {
        auto value = std::make_shared<Value>(work());
        // An answer that comes while the application is being torn down finds nobody.
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) return;
        QMetaObject::invokeMethod(
            application,
            [owner = std::move(owner), then = std::move(then), value]() mutable {
                if (auto alive = owner.lock()) then(*alive, std::move(*value));
            },
            Qt::QueuedConnection);
    });
}

// The same on the application's shared pool.
template <class Owner, class Work, class Then>
void runOffMain(std::weak_ptr<Owner> owner, Work work, Then then) {
    runOffMain(*QThreadPool::globalInstance(), std::move(owner), std::move(work), std::move(then));
}

// The same for a Qt object (a view): `then` runs only while it lives.
template <class Object, class Work, class Then>
requires std::is_base_of_v<QObject, Object>
void runOffMain(Object* object, Work work, Then then) {
    using Value = std::invoke_result_t<Work&>;
    QThreadPool::globalInstance()->start(
        [object = QPointer<Object>(object), work = std::move(work), then = std::move(then)]() mutable {
            auto value = std::make_shared<Value>(work());
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr) return;
            QMetaObject::invokeMethod(
                application,
                [object, then = std::move(then), value]() mutable {
                    if (object) then(*object, std::move(*value));
                },
                Qt::QueuedConnection);
        });
}

}  // namespace telvane
