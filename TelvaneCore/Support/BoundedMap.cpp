/*
 * Holds the one worker pool, made on first use with at least four threads.
 */
#include "TelvaneCore/Support/BoundedMap.h"

#include <thread>

namespace telvane {

asio::thread_pool& sharedWorkerPool() {
    static asio::thread_pool pool(std::max(4u, std::thread::hardware_concurrency()));
    return pool;
}

}  // namespace telvane
