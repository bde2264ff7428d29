/*
 * Keeps the logging dependency out of the pool template's header.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/kernel/Log.h"

namespace engine::detail {

void LogPoolDoubleReturn() {
    Log::Error("ObjectPool", "Return of an object that is already in the pool; ignored");
}

} // namespace engine::detail
